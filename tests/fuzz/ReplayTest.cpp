// Every stored input of one fuzzer (its seeds and every crash it ever found) through the
// fuzzer's own entry point, in the ordinary test suite.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(FuzzReplay, StoredInputs)
{
    const QDir inputs(QStringLiteral(QV_SOURCE_DIR_DEFAULT "/tests/fuzz/inputs/" QV_FUZZER));
    const QStringList files = inputs.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no stored inputs in " << inputs.path().toStdString();
    for (const QString& name : files) {
        QFile f(inputs.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size())),
                  0);
    }
}
}  // namespace
