#pragma once
// A temporary folder that is the working folder while the test runs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The source tree: QV_SOURCE_DIR when the environment has it, else the one built from.
inline QString sourceDir()
{
    const QString env = qEnvironmentVariable("QV_SOURCE_DIR");
#ifdef QV_SOURCE_DIR_DEFAULT
    return env.isEmpty() ? QStringLiteral(QV_SOURCE_DIR_DEFAULT) : env;
#else
    return env;
#endif
}

class WorkingFolder {
public:
    WorkingFolder()
        : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(m_dir.isValid());
        EXPECT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }

    void write(const QString& relative, const QByteArray& bytes) const
    {
        const QString full = file(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
        f.write(bytes);
    }
    QByteArray read(const QString& relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
