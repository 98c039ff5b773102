// Where the game finds its content: beside the installed executable first, the build tree as
// the fallback, the --content folders always in front, and an error naming every folder
// looked at when none holds the content.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ContentLocation.h"
#include "tests/e2e/RunGame.h"

namespace fs = std::filesystem;

namespace {

class ContentLocationTest : public ::testing::Test {
 protected:
  ContentLocationTest() : _dir("content-location") {}

  fs::path Folder(const std::string& name, bool holdsContent) {
    const fs::path folder = _dir.path / name;
    fs::create_directories(folder);
    if (holdsContent) std::ofstream(folder / "project.json") << "{}";
    return folder;
  }
  fs::path Root() const { return _dir.path; }

 private:
  e2e::TempDir _dir;
};

TEST_F(ContentLocationTest, InstalledContentComesBeforeTheBuildTree) {
  const fs::path installed = Folder("prefix/share/plumwick", true);
  Folder("prefix/bin", false);
  const app::ContentPlace buildTree{Folder("build/content", false), Folder("src/content", true)};
  const fs::path extra = Folder("extra", false);

  // The executable's folder as SDL reports it, with its trailing separator.
  const auto places = app::ContentPlaces(Root() / "prefix/bin/", "../share/plumwick", buildTree);
  EXPECT_EQ(app::FindContentRoots({extra}, places), (std::vector<fs::path>{extra, installed}));

  fs::remove(installed / "project.json");
  EXPECT_EQ(app::FindContentRoots({extra}, places),
            (std::vector<fs::path>{extra, buildTree[0], buildTree[1]}));
}

TEST_F(ContentLocationTest, NoContentAnywhereNamesEveryFolderLookedAt) {
  const app::ContentPlace buildTree{Folder("build/content", false), Folder("src/content", false)};
  // A --content folder with a project.json adds to the content; it is not the game's own.
  const fs::path extra = Folder("extra", true);
  const auto places = app::ContentPlaces(Root() / "prefix/bin", "../share/plumwick", buildTree);
  try {
    app::FindContentRoots({extra}, places);
    FAIL() << "no place holds the content";
  } catch (const app::ContentNotFound& e) {
    const std::string message = e.what();
    for (const fs::path& folder : {Root() / "prefix/share/plumwick", buildTree[0], buildTree[1]})
      EXPECT_NE(message.find(folder.string()), std::string::npos) << message;
    EXPECT_NE(message.find("project.json"), std::string::npos) << message;
  }
}

}  // namespace
