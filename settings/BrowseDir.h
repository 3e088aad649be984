#pragma once
#include <QString>

class CBrowseDir {
public:
    // The process's working folder with a trailing '/'.
    static QString GetCurrentDir();
};
