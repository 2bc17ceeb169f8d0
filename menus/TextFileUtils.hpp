#pragma once
// Whole text files in and out, for tools and translators' files.

#include <optional>
#include <string>

class TextFileUtils {
public:
    /// The whole file `sFileName`, else `sFileName` + ".txt"; none (logged) when neither can be read.
    static std::optional<std::string> ReadTextFile(const std::string& sFileName);
    /// Creates or replaces the file with the text and a line end, UTF-8 without a byte-order mark.
    static void WriteTextFile(const std::string& sFilePathAndName, const std::string& sTextContents);
};
