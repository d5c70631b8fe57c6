// The file managers' entries: each file is written, checked by the validator
// its format has, offered only where its name tells what it does, removed
// without touching the user's own entries, and its command, run the way its
// file manager runs it, hands awkward paths over whole.

#include <fnmatch.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "scratch_home.h"
#include "shell/file_manager_actions.h"
#include "shell/file_uri.h"

using namespace qm;

namespace {

const std::vector<std::string> kOurDataFiles = {
    "kio/servicemenus/quillmark-decrypt.desktop",
    "kio/servicemenus/quillmark-encrypt.desktop",
    "nautilus/scripts/Encrypt or decrypt with Quillmark",
    "nemo/actions/quillmark-decrypt.nemo_action",
    "nemo/actions/quillmark-encrypt.nemo_action",
};

// What desktop-file-validate says about every KDE service menu: the format's
// own extensions (keys of Type=Service, the all/allfiles type), nothing else.
bool kdeExtensionRemark(const std::string& line) {
    const char* const kAccepted[] = {
        "is only valid for type \"Application\"",
        "\"all\" is an unregistered media type",
        "key \"ExcludeServiceTypes\" in group \"Desktop Entry\", but keys extending",
        "required key \"Name\" in group \"Desktop Entry\" is not present",
    };
    for (const char* a : kAccepted)
        if (line.find(a) != std::string::npos) return true;
    return false;
}

// The value of `key` in `group` of a key file, as written (still escaped).
std::string keyValue(const std::string& text, const std::string& group, const std::string& key) {
    bool inGroup = false;
    for (const auto& line : splitLines(text)) {
        if (!line.empty() && line[0] == '[') inGroup = line == "[" + group + "]";
        else if (inGroup && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

std::string xmlText(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities)
        for (auto at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1))
            s.replace(at, std::string(entity).size(), c);
    return s;
}

// The <command> of the uca.xml action with this unique id.
std::string thunarCommand(const std::string& uca, const std::string& id) {
    const auto at = uca.find("<unique-id>" + id + "</unique-id>");
    if (at == std::string::npos) return {};
    const auto begin = uca.find("<command>", at) + 9;
    return xmlText(uca.substr(begin, uca.find("</command>", begin) - begin));
}

// g_shell_quote: what Thunar puts in place of each file.
std::string singleQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// g_filename_to_uri's escaping: what Nemo puts in place of each file.
std::string fileUri(const std::string& path) {
    static const std::string kPlain = "-._~!$&'()*+,=:@/";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || kPlain.find(char(c)) != std::string::npos) {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

class FileManagerActionsTest : public ScratchHome {
protected:
    void SetUp() override {
        ScratchHome::SetUp();
        // No system actions file or folder to pick up from the machine.
        setenv("XDG_CONFIG_DIRS", (root / "etc-xdg").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "usr-share").c_str(), 1);
        recorder = root / "argv.bin";
        awkwardProgram = (root / "bin dir/it's \"quill\" $x/quillmark").string();
        spit(awkwardProgram, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"" + recorder.string() +
                                 ".tmp\"\nmv \"" + recorder.string() + ".tmp\" \"" +
                                 recorder.string() + "\"\n");
        fs::permissions(awkwardProgram, fs::perms::owner_all);
        files = {root / "files" / "a b.txt", root / "files" / "it's \"quoted\".lok",
                 root / "files" / "back\\slash $HOME `x` ;&|.txt",
                 root / "files" / "100% %F %U %f.txt", root / "files" / "-dash\tand\nline.txt",
                 root / "files" / "ünïcödé.txt"};
        for (const auto& f : files) spit(f, "x");
    }

    // The recorded $0 and arguments, waiting for a program started in the
    // background to write them.
    std::vector<std::string> recorded() {
        for (int i = 0; i < 500 && !fs::exists(recorder); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> args;
        const std::string text = slurp(recorder);
        for (std::size_t at = 0; at < text.size();) {
            const auto nul = text.find('\0', at);
            args.push_back(text.substr(at, nul - at));
            at = nul + 1;
        }
        fs::remove(recorder);
        return args;
    }

    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& f : files) out.push_back(f.string());
        return out;
    }

    // A desktop entry that runs `exec`, started by GLib, which expands its
    // field codes and then parses the line with its shell parser.
    void launchExec(const std::string& exec, const std::vector<std::string>& args = {}) {
        const fs::path entry = root / "launch.desktop";
        spit(entry, "[Desktop Entry]\nType=Application\nName=Launch\nExec=" + exec + "\n");
        std::vector<std::string> cmd = {"gio", "launch", entry.string()};
        cmd.insert(cmd.end(), args.begin(), args.end());
        const ToolResult r = runCapture(cmd);
        ASSERT_EQ(r.status, 0) << exec << "\n" << r.out;
    }

    fs::path recorder;
    std::string awkwardProgram;
    std::vector<fs::path> files;
};

TEST_F(FileManagerActionsTest, EveryFileManagerGetsBothEntriesEachValidForItsFormat) {
    ASSERT_TRUE(FileManagerActions(program).install());

    std::vector<std::string> ours = kOurDataFiles;
    EXPECT_EQ(filesBelow(data), ours);
    EXPECT_EQ(filesBelow(config), std::vector<std::string>{"Thunar/uca.xml"});
    for (const auto& f : ours) {
        // Dolphin runs a service menu from the user's folders only when it
        // is executable; Nautilus runs scripts.
        const bool runnable = f.find("nemo/") == std::string::npos;
        EXPECT_EQ(fs::status(data / f).permissions() & fs::perms::all,
                  runnable ? fs::perms(0755) : fs::perms(0644))
            << f;
    }

    for (const char* menu : {"quillmark-encrypt.desktop", "quillmark-decrypt.desktop"}) {
        const fs::path path = data / "kio/servicemenus" / menu;
        const ToolResult v = runCapture({"desktop-file-validate", path.string()});
        for (const auto& line : splitLines(v.out))
            EXPECT_TRUE(kdeExtensionRemark(line)) << line << "\n" << slurp(path);
    }
    const std::string encryptMenu = slurp(data / "kio/servicemenus/quillmark-encrypt.desktop");
    EXPECT_EQ(keyValue(encryptMenu, "Desktop Action encrypt", "Name"), kEncryptActionName);
    EXPECT_EQ(keyValue(encryptMenu, "Desktop Entry", "MimeType"), "all/allfiles;");
    EXPECT_EQ(keyValue(slurp(data / "kio/servicemenus/quillmark-decrypt.desktop"), "Desktop Entry",
                       "MimeType"),
              "application/x-quillmark-encrypted-file;");

    // Nemo loads an action only with these keys in its group.
    for (const char* way : {"encrypt", "decrypt"}) {
        const std::string action =
            slurp(data / "nemo/actions" / (std::string("quillmark-") + way + ".nemo_action"));
        EXPECT_EQ(splitLines(action).front(), "[Nemo Action]");
        for (const char* key : {"Name", "Exec", "Selection", "Extensions"})
            EXPECT_NE(keyValue(action, "Nemo Action", key), "") << way << " " << key;
    }
    EXPECT_EQ(keyValue(slurp(data / "nemo/actions/quillmark-decrypt.nemo_action"), "Nemo Action",
                       "Extensions"),
              ".lok;");

    const ToolResult script =
        runCapture({"sh", "-n", (data / "nautilus/scripts/Encrypt or decrypt with Quillmark").string()});
    EXPECT_EQ(script.status, 0) << script.out;

    const ToolResult xml = runCapture({"xmllint", "--noout", (config / "Thunar/uca.xml").string()});
    EXPECT_EQ(xml.status, 0) << xml.out;
    const std::string uca = slurp(config / "Thunar/uca.xml");
    EXPECT_NE(uca.find("<name>Encrypt or decrypt with Quillmark</name>"), std::string::npos) << uca;
    EXPECT_NE(uca.find("<patterns>*.lok;*.Lok;*.lOk;*.LOk;*.loK;*.LoK;*.lOK;*.LOK</patterns>"),
              std::string::npos)
        << uca;
}

// The program decrypts a .lok file (any letter case) and encrypts any other;
// an entry's name must say that for every file it is offered on.
bool isLok(std::string name) {
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".lok") == 0;
}
bool namePromises(std::string entry, const std::string& file) {
    for (char& c : entry) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool decrypt = entry.find("decrypt") != std::string::npos;
    const bool encrypt = entry.rfind("encrypt", 0) == 0 || entry.find(" encrypt") != std::string::npos;
    return isLok(file) ? decrypt : encrypt;
}

std::vector<std::string> listValue(const std::string& value, char separator = ';') {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t end = std::min(value.find(separator, at), value.size());
        if (end > at) out.push_back(value.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Each file manager decides from its own format which entries to offer on a
// file (on a selection, an entry every file is offered); modelled here from
// the formats' documentation: Dolphin by MIME type with exclusions, Nemo by
// endings in any letter case, Thunar by its simple * and ? patterns,
// Nautilus's scripts everywhere.
TEST_F(FileManagerActionsTest, NoEntryIsOfferedOnAFileItWouldTreatOtherThanItsNameSays) {
    ASSERT_TRUE(FileManagerActions(program).install());
    struct Offer {
        std::string where, name;
        std::function<bool(const std::string&)> offered;
    };
    std::vector<Offer> offers;
    for (const char* way : {"encrypt", "decrypt"}) {
        const std::string menu =
            slurp(data / "kio/servicemenus" / (std::string("quillmark-") + way + ".desktop"));
        const auto types = listValue(keyValue(menu, "Desktop Entry", "MimeType"));
        const auto excluded = listValue(keyValue(menu, "Desktop Entry", "ExcludeServiceTypes"), ',');
        auto has = [](const std::vector<std::string>& list, const std::string& item) {
            return std::find(list.begin(), list.end(), item) != list.end();
        };
        offers.push_back({std::string("Dolphin ") + way,
                          keyValue(menu, std::string("Desktop Action ") + way, "Name"),
                          [=](const std::string& file) {
                              const std::string type = isLok(file)
                                                           ? "application/x-quillmark-encrypted-file"
                                                           : "text/plain";
                              return (has(types, "all/allfiles") || has(types, type)) &&
                                     !has(excluded, type);
                          }});

        const std::string action =
            slurp(data / "nemo/actions" / (std::string("quillmark-") + way + ".nemo_action"));
        EXPECT_EQ(keyValue(action, "Nemo Action", "Mimetypes"), "") << "not modelled here";
        const auto endings = listValue(keyValue(action, "Nemo Action", "Extensions"));
        offers.push_back({std::string("Nemo ") + way, keyValue(action, "Nemo Action", "Name"),
                          [=](const std::string& file) {
                              for (std::string e : endings) {
                                  if (e == "any" || e == "nodirs") return true;
                                  if (e == "dir" || e == "none") continue;
                                  if (e.front() != '.') e.insert(0, 1, '.');
                                  if (isLok(file) && isLok("x" + e)) return true;
                              }
                              return false;
                          }});
    }
    const std::string uca = slurp(config / "Thunar/uca.xml");
    for (const char* id : {"quillmark-encrypt", "quillmark-decrypt"}) {
        const auto at = uca.find(std::string("<unique-id>") + id + "</unique-id>");
        ASSERT_NE(at, std::string::npos) << id;
        const auto begin = uca.rfind("<action>", at), end = uca.find("</action>", at);
        const std::string element = uca.substr(begin, end - begin);
        auto text = [&](const std::string& tag) {
            const auto b = element.find("<" + tag + ">") + tag.size() + 2;
            return xmlText(element.substr(b, element.find("</" + tag + ">") - b));
        };
        const auto patterns = listValue(text("patterns"));
        offers.push_back({std::string("Thunar ") + id, text("name"), [=](const std::string& file) {
                              for (const auto& p : patterns)
                                  if (::fnmatch(p.c_str(), file.c_str(), 0) == 0) return true;
                              return false;
                          }});
    }
    for (const auto& entry : fs::directory_iterator(data / "nautilus/scripts"))
        offers.push_back({"Nautilus", entry.path().filename().string(),
                          [](const std::string&) { return true; }});

    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.where + ": \"" + offer.name + "\"");
        EXPECT_NE(offer.name, "");
        for (const std::string file :
             {"report.txt", "Photo.JPG", "no-ending", "a.tar.lok", "SHOUT.LOK", "Mixed.LoK",
              "x.lok.txt", ".lok"}) {
            if (offer.offered(file)) {
                EXPECT_TRUE(namePromises(offer.name, file)) << file;
            }
        }
    }
    // Dolphin can leave .lok files out of its Encrypt entry, so it keeps the plain name.
    EXPECT_EQ(offers.front().name, kEncryptActionName);
}

TEST_F(FileManagerActionsTest, EarlierNautilusScriptsGiveWayToTheOneForBothWays) {
    // As earlier versions wrote them: one marked "Encrypt", one "Decrypt".
    spit(data / "nautilus/scripts/Encrypt with Quillmark",
         "#!/bin/sh\n# X-Quillmark-Action=encrypt\nexec quillmark --drop \"$@\"\n");
    spit(data / "nautilus/scripts/Decrypt with Quillmark",
         "#!/bin/sh\n# X-Quillmark-Action=decrypt\nexec quillmark --drop \"$@\"\n");
    FileManagerActions actions(program);
    ASSERT_TRUE(actions.install());
    EXPECT_FALSE(fs::exists(data / "nautilus/scripts/Encrypt with Quillmark"));
    EXPECT_FALSE(fs::exists(data / "nautilus/scripts/Decrypt with Quillmark"));
    EXPECT_TRUE(fs::exists(data / "nautilus/scripts/Encrypt or decrypt with Quillmark"));
    ASSERT_TRUE(actions.uninstall());
    EXPECT_FALSE(fs::exists(data / "nautilus/scripts/Encrypt or decrypt with Quillmark"));
}

TEST_F(FileManagerActionsTest, SwitchingOffRemovesOursAndNothingElse) {
    // The user's own entries, a file of ours they replaced, and a Thunar
    // file as Thunar writes it (its own header included).
    const std::map<std::string, std::string> theirs = {
        {"kio/servicemenus/other.desktop", "[Desktop Entry]\nType=Service\nActions=x;\n"},
        {"nautilus/scripts/My script", "#!/bin/sh\necho hi\n"},
        {"nemo/actions/other.nemo_action", "[Nemo Action]\nName=Other\n"},
    };
    for (const auto& [f, text] : theirs) spit(data / f, text);
    const std::string uca =
        "<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n<actions>\n<action>\n"
        "\t<icon>utilities-terminal</icon>\n\t<name>Open Terminal Here</name>\n"
        "\t<unique-id>1700000000000000-1</unique-id>\n"
        "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
        "\t<description>Example for a custom action</description>\n"
        "\t<patterns>*</patterns>\n\t<startup-notify/>\n\t<directories/>\n</action>\n"
        "<!-- <action><unique-id>quillmark-encrypt</unique-id></action> -->\n"
        "</actions>\n";
    spit(config / "Thunar/uca.xml", uca);

    FileManagerActions actions(program);
    ASSERT_TRUE(actions.install());
    ASSERT_TRUE(actions.install());  // again: no second copy of anything
    // Ours go after everything that was there, once each.
    const std::string merged = slurp(config / "Thunar/uca.xml");
    const std::size_t tail = uca.rfind("</actions>");
    EXPECT_EQ(merged.substr(0, tail), uca.substr(0, tail));
    for (const char* id : {"quillmark-encrypt", "quillmark-decrypt"}) {
        const std::string tag = std::string("<unique-id>") + id + "</unique-id>";
        const std::size_t at = merged.find(tag, tail);
        EXPECT_NE(at, std::string::npos) << merged;
        EXPECT_EQ(merged.find(tag, at + 1), std::string::npos) << merged;
    }

    // A Nautilus script of that name the user wrote over ours stays.
    spit(data / "nautilus/scripts/Encrypt or decrypt with Quillmark", "#!/bin/sh\n# mine now\n");
    ASSERT_TRUE(actions.uninstall());
    EXPECT_EQ(slurp(config / "Thunar/uca.xml"), uca);
    std::vector<std::string> left;
    for (const auto& [f, text] : theirs) {
        EXPECT_EQ(slurp(data / f), text) << f;
        left.push_back(f);
    }
    left.push_back("nautilus/scripts/Encrypt or decrypt with Quillmark");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(filesBelow(data), left);
}

TEST_F(FileManagerActionsTest, ThunarActionsJoinTheSystemDefaultsOrStayAwayFromAFileNotUnderstood) {
    // Without a file of the user's, Thunar shows the system one: it is kept.
    const std::string system =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
        "\t<name>Default</name>\n\t<unique-id>1-1</unique-id>\n\t<command>true %f</command>\n"
        "\t<patterns>*</patterns>\n\t<other-files/>\n</action>\n</actions>\n";
    spit(root / "etc-xdg/Thunar/uca.xml", system);
    FileManagerActions actions(program);
    ASSERT_TRUE(actions.install());
    const std::size_t tail = system.rfind("</actions>");
    EXPECT_EQ(slurp(config / "Thunar/uca.xml").substr(0, tail), system.substr(0, tail));
    ASSERT_TRUE(actions.uninstall());
    EXPECT_EQ(slurp(config / "Thunar/uca.xml"), system);

    // A file that is not a uca.xml this code understands is left alone, and
    // so is everything else.
    fs::remove_all(data);
    for (const std::string broken : {"<actions>\n<action>\n", "<menu></menu>\n", "<actions></action>"}) {
        SCOPED_TRACE(broken);
        spit(config / "Thunar/uca.xml", broken);
        EXPECT_FALSE(actions.install());
        EXPECT_EQ(slurp(config / "Thunar/uca.xml"), broken);
        EXPECT_FALSE(fs::exists(data));
    }
}

TEST_F(FileManagerActionsTest, ProgramPathTheFormatsCannotCarryWritesNothing) {
    for (const std::string bad : {"/opt/100% quill/quillmark", "/opt/bad\xff/quillmark",
                                  "/opt/bell\a/quillmark"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(FileManagerActions(bad).install());
        EXPECT_TRUE(FileManagerActions(bad).systemFiles().empty());
        EXPECT_FALSE(fs::exists(data));
        EXPECT_FALSE(fs::exists(config));
    }
}

TEST_F(FileManagerActionsTest, NemoActionsTheSystemAlreadyHasAreNotWrittenTwice) {
    const FileManagerActions actions(program);
    for (const auto& f : actions.systemFiles()) spit(root / "usr-share" / f.path, f.content);
    ASSERT_TRUE(actions.install());
    EXPECT_FALSE(fs::exists(data / "nemo/actions/quillmark-encrypt.nemo_action"));
    EXPECT_FALSE(fs::exists(data / "nemo/actions/quillmark-decrypt.nemo_action"));
    // Dolphin lets the user's service menu of a name replace the system one.
    EXPECT_TRUE(fs::exists(data / "kio/servicemenus/quillmark-encrypt.desktop"));
}

TEST_F(FileManagerActionsTest, EachCommandHandsOverAwkwardPathsWhole) {
    ASSERT_TRUE(FileManagerActions(awkwardProgram).install());
    const std::vector<std::string> selected = paths();
    auto expected = [&](const char* option, const std::vector<std::string>& args) {
        std::vector<std::string> argv = {awkwardProgram, option};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    };

    // Dolphin: the action's Exec, its %F expanded into one argument per file.
    for (const char* way : {"encrypt", "decrypt"}) {
        SCOPED_TRACE(way);
        const std::string menu =
            slurp(data / "kio/servicemenus" / (std::string("quillmark-") + way + ".desktop"));
        launchExec(keyValue(menu, std::string("Desktop Action ") + way, "Exec"), selected);
        EXPECT_EQ(recorded(), expected("--drop", selected));
    }

    // Nemo: %U replaced by each URI in double quotes, then GLib's shell
    // parser (here GLib's own, behind a desktop entry whose "%%" is "%").
    for (const char* way : {"encrypt", "decrypt"}) {
        SCOPED_TRACE(way);
        const std::string action =
            slurp(data / "nemo/actions" / (std::string("quillmark-") + way + ".nemo_action"));
        EXPECT_EQ(keyValue(action, "Nemo Action", "Quote"), "double");
        std::string uris;
        std::vector<std::string> uriList;
        for (const auto& p : selected) {
            uriList.push_back(fileUri(p));
            uris += (uris.empty() ? "\"" : " \"") + uriList.back() + "\"";
        }
        std::string exec = keyValue(action, "Nemo Action", "Exec");
        exec.replace(exec.find("%U"), 2, uris);
        std::string launchable;
        for (char c : exec) launchable += c == '%' ? std::string("%%") : std::string(1, c);
        launchExec(launchable);
        const auto argv = recorded();
        EXPECT_EQ(argv, expected("--drop-uris", uriList));
        for (std::size_t i = 2; i < argv.size(); ++i)
            EXPECT_EQ(pathFromFileUri(argv[i]), selected[i - 2]);
    }

    // Nautilus: the script with the selection as its arguments, relative to
    // the folder it runs in.
    for (const char* script : {"Encrypt or decrypt with Quillmark"}) {
        SCOPED_TRACE(script);
        std::vector<std::string> names;
        for (const auto& f : files) names.push_back(f.filename().string());
        std::string cmd = "cd " + singleQuoted((root / "files").string()) + " && exec " +
                          singleQuoted((data / "nautilus/scripts" / script).string());
        for (const auto& n : names) cmd += ' ' + singleQuoted(n);
        const ToolResult r = runCapture({"sh", "-c", cmd});
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(recorded(), expected("--drop", names));
    }

    // Thunar: %F replaced by the single-quoted paths, "%%" by "%", run by /bin/sh.
    const std::string uca = slurp(config / "Thunar/uca.xml");
    for (const char* id : {"quillmark-encrypt", "quillmark-decrypt"}) {
        SCOPED_TRACE(id);
        const std::string command = thunarCommand(uca, id);
        std::string line;
        for (std::size_t i = 0; i < command.size(); ++i) {
            if (command[i] == '%' && i + 1 < command.size()) {
                const char code = command[++i];
                if (code == '%') line += '%';
                for (std::size_t k = 0; code == 'F' && k < selected.size(); ++k) {
                    if (k) line += ' ';
                    line += singleQuoted(selected[k]);
                }
            } else {
                line += command[i];
            }
        }
        const ToolResult r = runCapture({"/bin/sh", "-c", line});
        ASSERT_EQ(r.status, 0) << line << "\n" << r.out;
        EXPECT_EQ(recorded(), expected("--drop", selected));
    }
}

TEST(FileUri, LocalPathsComeBackAndOtherPlacesAreRefused) {
    struct Case {
        std::string uri;
        std::optional<std::string> path;
    };
    const std::vector<Case> cases = {
        {"file:///home/a%20b/it's.txt", "/home/a b/it's.txt"},
        {"FILE://localhost/x%2fy%25", "/x/y%"},
        {"file:///%C3%BCn%0A", "/\xc3\xbcn\n"},
        {"file:/no/authority%FF", "/no/authority\xff"},  // RFC 8089's shortest form
        {"file:relative", std::nullopt},
        {"file://server/share/x", std::nullopt},
        {"sftp://host/x", std::nullopt},
        {"file:///a%2", std::nullopt},
        {"file:///a%zz", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"file:///a?q", std::nullopt},
        {"/plain/path", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pathFromFileUri(c.uri), c.path) << c.uri;
}

}  // namespace
