// Resource look-ups by name across asset roots, names that try to leave them, and the cache.
#include <gtest/gtest.h>

#include "engine/scene/Resources.h"
#include "support/EngineTestSupport.h"
#include "support/TempDir.h"

namespace enginetest {

using bbtest::TempDir;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same name exists in both roots with different text, so the result shows which root
    // answered.
    first.Write("Texts/hello.txt", "first hello");
    second.Write("Texts/hello.txt", "second hello");
    second.Write("Only/second.json", R"({"from": "second"})");
    first.Write("Bad/broken.json", "{\"a\": ");
    first.Write("Folder/inner.txt", "x");
    // This file really exists beside the roots, so finding nothing means that the name was
    // refused, not that there was nothing to read.
    outside.Write("secret.txt", "do not read");
    // The order of this list is the order of the search.
    res.SetRoots({first.path(), second.path()});
  }
  TempDir first, second, outside;
  eng::Resources res;
};

TEST_F(ResourcesTest, NamesResolveAcrossRootsInOrder) {
  EXPECT_EQ(res.LoadText("Texts/hello"), "first hello");  // the first root wins
  auto doc = res.LoadJson("Only/second");
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["from"], "second");
  // The extension may be left out; the file behind this name is a ".json" in the second root.
  EXPECT_TRUE(res.Exists("Only/second"));
  EXPECT_TRUE(res.Exists("Texts/hello.txt"));  // with its extension too
  EXPECT_FALSE(res.Exists("Texts/missing"));
  EXPECT_FALSE(res.Exists("Folder"));  // a folder is no resource
  EXPECT_FALSE(res.LoadText("Texts/missing").has_value());
  EXPECT_EQ(res.LoadJson("Texts/missing"), nullptr);
}

class EscapeTest : public ResourcesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EscapeTest, NameThatLeavesTheAssetsFindsNothingAndWarns) {
  LogCapture log;
  // Names that would reach the outside folder if they were simply joined to a root.
  std::string name = GetParam();
  // The absolute path of the folder is known only at run time, so OUT stands for it in the
  // parameter list. Names without OUT go through unchanged.
  size_t at = name.find("OUT");
  if (at != std::string::npos) name.replace(at, 3, outside.path());
  EXPECT_FALSE(res.LoadText(name).has_value()) << name;
  EXPECT_FALSE(res.Exists(name));
  EXPECT_EQ(res.LoadJson(name), nullptr);
  // One warning for each of the three calls above, so repeating a refused name is reported again.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3) << name;
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"leaves the assets folder"}));
}

// Covers climbing with either slash, absolute paths, drive letters and the home sign, on whichever
// platform the test runs.
INSTANTIATE_TEST_SUITE_P(Resources, EscapeTest,
                         ::testing::Values("../secret", "Texts/../../secret", "..", "OUT/secret",
                                           "Texts\\..\\..\\secret", "C:/secret", "~/secret", ""));

TEST_F(ResourcesTest, NamesThatOnlyLookLikeEscapesAreFine) {
  // Two dots climb only as a whole path segment; inside "a..b" they are part of a folder name.
  first.Write("a..b/c.txt", "dots");
  EXPECT_EQ(res.LoadText("a..b/c"), "dots");
}

TEST_F(ResourcesTest, InvalidJsonWarnsAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(res.LoadJson("Bad/broken"), nullptr);
  // LoadPrefab gives null like LoadJson, so callers must check the result before using it.
  EXPECT_EQ(res.LoadPrefab("Bad/broken"), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"Bad/broken", "not valid JSON"}));
  EXPECT_EQ(res.LoadText("Bad/broken"), "{\"a\": ");  // the text itself is still readable
}

TEST_F(ResourcesTest, CacheKeepsLoadsUntilUnused) {
  auto a = res.LoadJson("Only/second");
  // Compares pointers, not content: both calls return the same object.
  EXPECT_EQ(res.LoadJson("Only/second"), a);  // one copy
  // A change on disk is not noticed while the document is cached.
  second.Write("Only/second.json", R"({"from": "changed"})");
  EXPECT_EQ((*res.LoadJson("Only/second"))["from"], "second");  // cached
  res.LoadText("Texts/hello");
  // One JSON document and one text; the repeated LoadJson calls added no entry.
  EXPECT_EQ(res.cachedCount(), 2u);
  res.UnloadUnused();  // the text nobody holds goes, the held document stays
  EXPECT_EQ(res.cachedCount(), 1u);
  // Drops the last holder outside the cache, which lets the next UnloadUnused remove the entry and
  // the load after it see the changed file.
  a.reset();
  res.UnloadUnused();
  EXPECT_EQ(res.cachedCount(), 0u);
  EXPECT_EQ((*res.LoadJson("Only/second"))["from"], "changed");
  // Removes a single entry by name, without a sweep over the others.
  res.Release("Only/second");
  EXPECT_EQ(res.cachedCount(), 0u);
}

// A type for which no loader is registered at first. It records the arguments its loader was
// given.
struct Blob {
  std::string path, name;
};

TEST_F(ResourcesTest, TypedLoadersAndProvidedObjects) {
  LogCapture log;
  first.Write("Data/thing.blob", "");
  EXPECT_EQ(res.Load<Blob>("Data/thing"), nullptr);  // no loader yet
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"no loader", "Data/thing"}));
  int loads = 0;
  // Ties the type to its extensions. The loader gets the full path of the file found and the name
  // as it was asked for, without extension.
  res.RegisterLoader<Blob>({".blob"}, [&](const std::string& path, const std::string& name) {
    ++loads;
    return std::make_shared<Blob>(Blob{path, name});
  });
  auto blob = res.Load<Blob>("Data/thing");
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->path, first / "Data/thing.blob");
  EXPECT_EQ(blob->name, "Data/thing");
  EXPECT_EQ(res.Load<Blob>("Data/thing"), blob);
  // The second Load came from the cache, so the loader ran once.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(res.Load<Blob>("Data/none"), nullptr);

  // Registers a finished object under a name that has no file behind it.
  res.Provide<Blob>("Generated/one", std::make_shared<Blob>(Blob{"", "gen"}));
  EXPECT_EQ(res.Load<Blob>("Generated/one")->name, "gen");
}

}  // namespace
}  // namespace enginetest
