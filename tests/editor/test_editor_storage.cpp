// vistrel-editor keeps the registry between runs in a .reg file (in the
// user's data directory, or the one given with --registry) and reads the
// configuration store from a key=value file; faulty files are refused with
// their name and line and left as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/editor_process.h"

namespace {

bool exists(const std::string& path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0;
}

const char kApplicationKey[] =
    "[HKEY_LOCAL_MACHINE\\Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Vistrel]\n";

}  // namespace

TEST(EditorStorage, AFirstRunSavesTheRegistryInTheDataDirectory) {
  TempDir home;
  EditorRun r = runEditorIn(home.path(), "");
  ASSERT_EQ(r.status, 0) << r.out;
  std::string saved = readWholeFile(home.path() + "/vistrel/registry.reg");
  EXPECT_EQ(saved.compare(0, 37, "Windows Registry Editor Version 5.00\n"), 0) << saved;
  EXPECT_TRUE(contains(saved,
                       "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n"
                       "\"Enabled\"=dword:00000001\n"))
      << saved;
  EXPECT_TRUE(contains(saved, std::string(kApplicationKey) + "\"LoadCtrls\"=dword:0000000c\n")) << saved;
  EXPECT_FALSE(exists(home.path() + "/vistrel/config.txt")) << "the configuration is never written";
}

TEST(EditorStorage, ASettingStoredInTheFileHoldsInTheNextRun) {
  TempDir home;
  std::string file = home.file("mine.reg");
  ASSERT_EQ(runEditorIn(home.path(), "--registry '" + file + "'").status, 0);
  EXPECT_FALSE(exists(home.path() + "/vistrel")) << "only the named file is used";
  // The user switches auto-load on by editing the file.
  std::string text = readWholeFile(file);
  std::string settings = "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n";
  ASSERT_TRUE(contains(text, settings));
  text.replace(text.find(settings), settings.size(), settings + "\"AutoLoad\"=dword:00000001\n");
  writeWholeFile(file, text);
  EditorRun r = runEditorIn(home.path(), "--registry '" + file + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  std::string saved = readWholeFile(file);
  EXPECT_TRUE(contains(saved, settings + "\"AutoLoad\"=dword:00000001\n\"Enabled\"=dword:00000001\n")) << saved;
  EXPECT_TRUE(contains(saved, std::string(kApplicationKey) + "\"LoadCtrls\"=dword:0000000e\n")) << saved;
}

TEST(EditorStorage, FaultyFilesAreRefusedAndKept) {
  TempDir home;
  struct Case {
    const char* file;
    const char* content;
    const char* option;
    const char* message;
  };
  for (const Case& c : {
           Case{"broken.reg",
                "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\"X\"=dword:xyz\n",
                "--registry", "broken.reg:4: \"xyz\" is not a number in hex"},
           Case{"notreg.reg", "just some text\n", "--registry", "notreg.reg:1: not a registry file"},
           Case{"broken.txt", "AppData/Vistrel/Enabled=off\nno equals sign\n", "--config",
                "broken.txt:2: expected key=value"},
       }) {
    std::string path = home.file(c.file);
    writeWholeFile(path, c.content);
    EditorRun r = runEditorIn(home.path(), std::string(c.option) + " '" + path + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(contains(r.out, "vistrel-editor: " + home.path() + "/" + c.message)) << r.out;
    EXPECT_FALSE(contains(r.out, "Vistrel 1.0 loaded.")) << "the module is not started";
    EXPECT_EQ(readWholeFile(path), c.content) << c.file;
  }
  EXPECT_FALSE(exists(home.path() + "/vistrel/registry.reg")) << "a refused run saves nothing";
  EditorRun r = runEditorIn(home.path(), "--config '" + home.file("none.txt") + "'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(contains(r.out, "cannot read the configuration file " + home.file("none.txt"))) << r.out;
}

TEST(EditorStorage, ASettingChangedInOneRunIsThereInTheNext) {
  TempDir home;
  std::string registry = "--registry '" + home.file("r.reg") + "' ";
  EditorRun first = runEditorIn(home.path(), registry + "--type '(Vistrel 750 nil)'");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_TRUE(contains(first.out, "Command: (Vistrel 750 nil)\n(nil 750)\n")) << first.out;
  EditorRun second = runEditorIn(home.path(), registry + "--type '(Vistrel)' --type Vistrel --type A --type ''");
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_TRUE(contains(second.out, "Command: (Vistrel)\n(nil 750)\n")) << second.out;
  EXPECT_TRUE(contains(second.out, "Vistrel Autostart (<Enable>/Disable): \n")) << second.out;
  std::string saved = readWholeFile(home.file("r.reg"));
  EXPECT_TRUE(contains(saved,
                       "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n"
                       "\"AutoLoad\"=dword:00000001\n\"Enabled\"=dword:00000000\n"
                       "\"TimerInterval\"=dword:000002ee\n"))
      << saved;
  EXPECT_TRUE(contains(saved, std::string(kApplicationKey) + "\"LoadCtrls\"=dword:0000000e\n")) << saved;
  EditorRun third = runEditorIn(home.path(), registry + "--type Vistrel --type A --type x --type '\x1b'");
  EXPECT_TRUE(contains(third.out, "Vistrel Autostart (Enable/<Disable>): x\nInvalid option keyword.\n")) << third.out;
}

TEST(EditorStorage, ARegistryFileThatCannotBeSavedIsRefusedAtTheStart) {
  TempDir home;
  writeWholeFile(home.file("plain.txt"), "not a folder\n");
  const std::string kept = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n";
  writeWholeFile(home.file("locked.reg"), kept);
  chmod(home.file("locked.reg").c_str(), 0444);
  struct Case {
    std::string path;
    std::string why;
  };
  for (const Case& c :
       {Case{home.file("no/such/r.reg"), "the folder " + home.file("no/such") + " does not exist"},
        Case{home.file("plain.txt/r.reg"), home.file("plain.txt") + " is not a folder"},
        Case{home.file("locked.reg"), "the file is read-only"}, Case{home.path(), "not a regular file"}}) {
    EditorRun r = runEditorIn(home.path(), "--registry '" + c.path + "' --type '(Vistrel 750)'");
    EXPECT_EQ(r.status, 2) << c.path << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, "vistrel-editor: cannot save the registry to " + c.path + ": " + c.why)) << r.out;
    EXPECT_FALSE(contains(r.out, "Vistrel 1.0 loaded.")) << "refused before the session: " << c.path;
  }
  EXPECT_EQ(readWholeFile(home.file("locked.reg")), kept);
}

TEST(EditorStorage, SavingWritesThroughALinkAndKeepsTheFilesPermissions) {
  TempDir home;
  ASSERT_EQ(mkdir(home.file("real").c_str(), 0700), 0);
  ASSERT_EQ(runEditorIn(home.path(), "--registry '" + home.file("real/settings.reg") + "'").status, 0);
  ASSERT_EQ(chmod(home.file("real/settings.reg").c_str(), 0640), 0);
  ASSERT_EQ(symlink("real/settings.reg", home.file("link.reg").c_str()), 0);
  EditorRun r = runEditorIn(home.path(), "--registry '" + home.file("link.reg") + "' --type '(Vistrel 750)'");
  ASSERT_EQ(r.status, 0) << r.out;
  struct stat link, target;
  ASSERT_EQ(lstat(home.file("link.reg").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
  ASSERT_EQ(stat(home.file("real/settings.reg").c_str(), &target), 0);
  EXPECT_EQ(target.st_mode & 07777, 0640u);
  EXPECT_TRUE(contains(readWholeFile(home.file("real/settings.reg")), "\"TimerInterval\"=dword:000002ee")) << r.out;
  // A new file gets what the umask leaves of read and write for everyone.
  mode_t mask = umask(022);
  umask(mask);
  ASSERT_EQ(runEditorIn(home.path(), "--registry '" + home.file("new.reg") + "'").status, 0);
  ASSERT_EQ(stat(home.file("new.reg").c_str(), &target), 0);
  EXPECT_EQ(target.st_mode & 07777, 0666u & ~mask);
}

TEST(EditorStorage, ARunThatChangesNothingLeavesTheFileAsTheUserWroteIt) {
  TempDir home;
  std::string file = home.file("mine.reg");
  ASSERT_EQ(runEditorIn(home.path(), "--registry '" + file + "'").status, 0);
  // The user's own comment and layout survive a run that changes no value.
  std::string text = readWholeFile(file);
  text.insert(text.find('\n') + 1, "; my settings\n");
  writeWholeFile(file, text);
  ASSERT_EQ(runEditorIn(home.path(), "--registry '" + file + "' --type '(Vistrel)'").status, 0);
  EXPECT_EQ(readWholeFile(file), text);
}
