#pragma once

#include "kivcommonlib_export.h"

#include <string>

// MD5 digests as 32 lower-case hex characters, and checks against an expected digest.
class KIVCOMMONLIB_EXPORT ParticalMD5
{
public:
    static std::string CreateStringHash(const std::string &text);
    // A file that cannot be read counts as empty.
    static std::string CreateFileHash(const std::string &filePath);
    static bool VerifyStringHash(const std::string &text, const std::string &expected);
    static bool VerifyFileHash(const std::string &filePath, const std::string &expected);
};

namespace KivQtCommonLib {
// The class is global; callers that qualify the library's classes find it here as well.
using ::ParticalMD5;
} // namespace KivQtCommonLib
