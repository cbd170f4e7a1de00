// The editing commands start the user's editor directly, with the file as one argument.
#include "teletext/editor_launch.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/file_util.h"
#include "teletext_fixture.h"

namespace {

using Commands = std::vector<std::vector<std::string>>;

// Keeps the developer's own environment out of the tests: VISUAL and EDITOR start unset, and
// TearDown puts them and PATH back, since the tests change process-wide settings.
class EditorLaunchTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    for (const char* var : {"VISUAL", "EDITOR", "PATH"}) {
      const char* v = getenv(var);
      // The value is copied because a later setenv may invalidate what getenv returned. A null
      // pointer records "unset", which is not the same as an empty value.
      saved_.push_back({var, v ? std::make_unique<std::string>(v) : nullptr});
    }
    unsetenv("VISUAL");
    unsetenv("EDITOR");
  }
  void TearDown() override {
    for (auto& [var, value] : saved_) {
      if (value)
        setenv(var, value->c_str(), 1);
      else
        unsetenv(var);
    }
    TeletextTest::TearDown();
  }
  // A stand-in editor that writes its arguments, one per line, to "args.txt".
  std::string make_editor(const std::string& name) {
    std::string path = dir_ + "/" + name;
    // The quoted "$@" keeps every argument whole and the brackets show where each begins and ends,
    // so a path split at its spaces would appear as several lines.
    put(path, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + dir_ + "/args.txt'\n");
    chmod(path.c_str(), 0700);
    return path;
  }
  std::vector<std::pair<const char*, std::unique_ptr<std::string>>> saved_;
};

TEST_F(EditorLaunchTest, ChoosesVisualThenEditorThenTheDesktopOpener) {
  struct Case {
    const char* name;
    const char* visual;  // nullptr = unset
    const char* editor;
    Commands commands;
  };
  // A variable's value is split at blanks into program and options, and the file follows as one
  // argument even with a space in its name. A blank value gives no command, and the desktop opener
  // comes last.
  const Case cases[] = {
      {"neither", nullptr, nullptr, {{"xdg-open", "a b.seq"}}},
      {"visual", "gedit", "vi", {{"gedit", "a b.seq"}, {"vi", "a b.seq"}, {"xdg-open", "a b.seq"}}},
      {"editor only", nullptr, "emacs -nw", {{"emacs", "-nw", "a b.seq"}, {"xdg-open", "a b.seq"}}},
      {"blank visual", "  ", "vi", {{"vi", "a b.seq"}, {"xdg-open", "a b.seq"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.visual ? setenv("VISUAL", c.visual, 1) : unsetenv("VISUAL");
    c.editor ? setenv("EDITOR", c.editor, 1) : unsetenv("EDITOR");
    EXPECT_EQ(editor_commands("a b.seq"), c.commands);
  }
}

TEST_F(EditorLaunchTest, APathWithShellCharactersOpensThatFileAndNothingElse) {
  setenv("VISUAL", (dir_ + "/missing-editor").c_str(), 1);  // cannot start: the next is tried
  setenv("EDITOR", (make_editor("fake") + " --wait").c_str(), 1);
  // Passed through a shell, this name would be cut at the semicolon and would create the files
  // pwned, x and y, which are looked for at the end.
  const std::string path = dir_ + "/my prices; touch pwned $(touch x) `touch y` '.PAG";
  pid_t pid = spawn_editor(path);
  ASSERT_GT(pid, 0);
  int status = 0;
  // Waiting for the editor to exit guarantees that args.txt is complete before it is read.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(get("args.txt"), "[--wait]\n[" + path + "]\n");
  for (const char* stray : {"pwned", "x", "y"}) EXPECT_FALSE(platform::file_exists(stray)) << stray;
}

TEST_F(EditorLaunchTest, WithoutAnEditorTheOwnWindowOpensTheFile) {
  // PATH holds only the test's own directory, so neither the named editor nor xdg-open can be
  // found and spawn_editor has nothing to start.
  setenv("PATH", dir_.c_str(), 1);  // no desktop opener here
  setenv("VISUAL", "no-such-editor", 1);
  std::vector<std::string> opened;
  EXPECT_EQ(spawn_editor("shares.seq"), -1);
  EXPECT_FALSE(edit_file("shares.seq")) << "no window hook: nothing could open the file";
  teletext_hooks.open_editor_window = [&](const char* p) { opened.push_back(p); };
  put("SHARES.SEQ", "1,221,4\n");
  EXPECT_TRUE(EditSequenceFile());
  EXPECT_EQ(opened, std::vector<std::string>{"SHARES.SEQ"});  // the existing file, in its own case

  // The page definition command edits the chosen file; a cancelled choice edits nothing.
  std::string choice = "";
  // The choice is captured by reference, so the assignment further down changes what the second
  // call returns.
  teletext_hooks.choose_file = [&](const char* pattern) {
    EXPECT_STREQ(pattern, "*.PAG");
    return choice;
  };
  // A cancelled choice is not a failure: the command returns true, and the count of opened files
  // stays at 1.
  EXPECT_TRUE(EditPageDefinitionFile());
  EXPECT_EQ(opened.size(), 1u);
  choice = dir_ + "/ftse.pag";
  EXPECT_TRUE(EditPageDefinitionFile());
  EXPECT_EQ(opened.back(), choice);
}

}  // namespace
