#pragma once
// Profile-file access in the manner of the classic INI functions: every call opens the
// file, reads or changes one value and (for writes) saves it again, keeping everything
// else in the file. Sections and keys are compared without regard to case; values are
// raw text (no quote handling), at most 511 bytes as read.
#include <QString>

namespace qv::settings {
class IniProfile {
public:
    explicit IniProfile(QString path) : m_strPath(std::move(path)) {}

    QString path() const { return m_strPath; }

    // The value text, or `defaultValue` when the file, section or key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The leading decimal integer of the value (0 when it has none), or `defaultValue`
    // when the key is missing.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // Sets one value, creating the file, section or key as needed. False when the file
    // could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_strPath;
};

// One reading of a profile file, for the readers that look up many keys of one file.
class IniSnapshot {
public:
    explicit IniSnapshot(const QString& path);
    ~IniSnapshot();
    IniSnapshot(const IniSnapshot&) = delete;
    IniSnapshot& operator=(const IniSnapshot&) = delete;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    // The whole value, not cut at the readers' 511 bytes (for writing it back unchanged).
    QString readWhole(const QString& section, const QString& key) const;

private:
    struct Impl;
    Impl* d;
};

// Many writes to one profile file for the price of one read and one write: the file is
// read when the batch is made (or not at all when it is to be recreated), every set()
// changes the copy in memory, and save() replaces the file once. Keys keep the order in
// which they were first set; everything else in a file that was read is kept.
class IniBatch {
public:
    enum class Start { FromFile, Empty };
    IniBatch(QString path, Start start);
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    void set(const QString& section, const QString& key, const QString& value);
    // Replaces the file with the copy in memory; false when that failed (the previous file
    // is then left as it was).
    bool save();

private:
    struct Impl;
    QString m_strPath;
    Impl* d;
};

}  // namespace qv::settings
