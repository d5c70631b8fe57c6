#include "shell/desktop_entry.h"

#include "cipher/codepage.h"
#include "shell/translation.h"

namespace qm {

namespace desktop_entry {

std::optional<std::string> escapeValue(std::string_view text) {
    if (!cipher::isUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case ' ':
                // Only leading blanks would be trimmed by readers.
                out += (i == 0) ? "\\s" : " ";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
                out += c;
        }
    }
    return out;
}

std::optional<std::string> quoteArgument(std::string_view arg) {
    if (!cipher::isUtf8(arg)) return std::nullopt;
    static constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    bool needsQuotes = arg.empty();
    for (char c : arg) {
        bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (control && c != '\t' && c != '\n' && c != '\r') return std::nullopt;
        if (reserved.find(c) != std::string_view::npos) needsQuotes = true;
    }
    std::string out;
    if (needsQuotes) out += '"';
    for (char c : arg) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (needsQuotes) out += '"';
    return out;
}

std::string unusableProgramPath(const std::string& program) {
    if (program.empty())
        return translated(QT_TRANSLATE_NOOP("Quillmark", "The program path is unknown"));
    if (!cipher::isUtf8(program))
        return withArgs(
            //: %1 is the program's path.
            translated(QT_TRANSLATE_NOOP(
                "Quillmark", "The program path \"%1\" is not UTF-8, which desktop entries need")),
            {program});
    if (program.find('%') != std::string::npos)
        return withArgs(
            //: %1 is the program's path; "%" is the percent sign the path holds.
            translated(QT_TRANSLATE_NOOP(
                "Quillmark",
                "The program path \"%1\" holds a \"%\", with which desktop entries cannot start "
                "it; move the program to a folder without one")),
            {program});
    for (const char c : program) {
        const bool escaped = c == '\t' || c == '\n' || c == '\r';  // the format has escapes for these
        if ((static_cast<unsigned char>(c) < 0x20 && !escaped) || c == 0x7F)
            return withArgs(
                //: %1 is the program's path.
                translated(QT_TRANSLATE_NOOP(
                    "Quillmark",
                    "The program path \"%1\" holds a control character, which desktop entries "
                    "cannot carry")),
                {program});
    }
    return {};
}

std::optional<std::string> execValue(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::vector<std::string>& fieldCodes) {
    if (!unusableProgramPath(program).empty()) return std::nullopt;
    std::string line;
    auto quoted = quoteArgument(program);
    if (!quoted) return std::nullopt;
    line = *quoted;
    for (const auto& arg : args) {
        quoted = quoteArgument(arg);
        if (!quoted) return std::nullopt;
        line += ' ' + *quoted;
    }
    auto escaped = escapeValue(line);
    if (!escaped) return std::nullopt;
    for (const auto& code : fieldCodes) *escaped += ' ' + code;
    return escaped;
}

}  // namespace desktop_entry

}  // namespace qm
