/*
 * Parses small XML texts and selects elements from them by slash-separated paths, mainly from one
 * sample feed. The fixture makes a fresh world and parses the feed anew for each test, and the log
 * checks rely on that world. Bad input raises no exception here: a failed parse gives a document
 * that carries its error, and a malformed path gives an empty selection, both with a log line. A
 * well-formed path that matches nothing is empty too, but leaves no line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "platform/xml/xml.h"

using namespace engine;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The three Android games differ in shape on purpose: one has all its fields, one mixes text, a
// nested element and CDATA in its name, and the last has nothing but a name.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<MoreGames>
  <iOS>
    <Game><GameName>Not For Us</GameName></Game>
  </iOS>
  <Android>
    <AccountName>Korvane Studio</AccountName>
    <Game>
      <GameName>Sky Drop</GameName>
      <GameRatting>4.5</GameRatting>
      <PlayStoreLink>market://details?id=com.korvane.skydrop</PlayStoreLink>
    </Game>
    <Game>
      <GameName>Night <b>Raid</b><![CDATA[ & More]]></GameName>
      <GameRatting>3</GameRatting>
    </Game>
    <Game>
      <GameName>Harbour</GameName>
    </Game>
  </Android>
</MoreGames>
)";

class XmlTest : public ::testing::Test {
protected:
    engine::testing::World world;  // for the log
    XmlDocument feed = Xml::Parse(kFeed);
};

TEST_F(XmlTest, SelectsElementsByPathInDocumentOrder) {
    ASSERT_TRUE(feed.Ok()) << feed.Error();
    auto games = feed.SelectNodes("MoreGames/Android/Game");
    ASSERT_EQ(games.size(), 3u);
    std::vector<std::string> names;
    for (const XmlNode& g : games) names.push_back(g.Child("GameName").InnerText());
    EXPECT_EQ(names, (std::vector<std::string>{"Sky Drop", "Night Raid & More", "Harbour"}))
        << "only the Android section, text of nested elements and CDATA included";
    EXPECT_EQ(games[0].Name(), "Game");
    EXPECT_EQ(games[0].Child("GameRatting").InnerText(), "4.5");

    XmlNode account = feed.SelectSingle("MoreGames/Android/AccountName");
    EXPECT_FALSE(account.Missing());
    EXPECT_EQ(account.InnerText(), "Korvane Studio");
    // The star matches both iOS and Android, and a single selection takes the first match in
    // document order, so the iOS game comes back.
    EXPECT_EQ(feed.SelectSingle("MoreGames/*/Game").Child("GameName").InnerText(), "Not For Us");
}

TEST_F(XmlTest, AMissingChildReadsAsAnEmptyNodeAllTheWayDown) {
    XmlNode harbour = feed.SelectNodes("MoreGames/Android/Game").back();
    XmlNode rating = harbour.Child("GameRatting");
    EXPECT_TRUE(rating.Missing());
    EXPECT_EQ(rating.InnerText(), "");
    EXPECT_EQ(rating.Name(), "");
    EXPECT_TRUE(rating.Child("Anything").Missing());
    EXPECT_TRUE(harbour.Child("gamename").Missing()) << "names are case-sensitive";
    EXPECT_FALSE(harbour.Child("GameName").Missing());
}

TEST_F(XmlTest, APathThatMatchesNothingSelectsNothingQuietly) {
    EXPECT_THAT(feed.SelectNodes("MoreGames/Windows/Game"), IsEmpty());
    EXPECT_TRUE(feed.SelectSingle("MoreGames/Android/Missing").Missing());
    EXPECT_THAT(feed.SelectNodes("MoreGames/Android/Game/@id"), IsEmpty()) << "attributes are not elements";
    // A path that is well formed but finds nothing is an ordinary result, unlike the malformed
    // ones in the next test.
    EXPECT_FALSE(Log::Contains("XML:"));
}

TEST_F(XmlTest, AMalformedPathIsLoggedAndSelectsNothing) {
    for (const char* bad :
         {"MoreGames/[", "MoreGames/Android/Game[", "//", ")", "count(MoreGames)", "MoreGames/Android/"}) {
        // Cleared for each path, so that the count of 2 below is one line from SelectNodes and one
        // from SelectSingle.
        Log::Clear();
        EXPECT_THAT(feed.SelectNodes(bad), IsEmpty()) << bad;
        EXPECT_TRUE(feed.SelectSingle(bad).Missing()) << bad;
        EXPECT_EQ(Log::Count("XML: cannot select"), 2) << bad;
    }
}

TEST_F(XmlTest, BadXmlGivesADocumentThatSaysWhyAndSelectsNothing) {
    for (const char* bad : {"", "   ", "not xml at all", "<MoreGames><Android></MoreGames>", "<MoreGames>",
                            "<?xml version=\"1.0\"?>", "<a b=\"1></a>", "<1a/>"}) {
        SCOPED_TRACE(bad);
        Log::Clear();
        XmlDocument doc = Xml::Parse(bad);
        EXPECT_FALSE(doc.Ok());
        EXPECT_THAT(doc.Error(), HasSubstr("at offset"));
        EXPECT_THAT(doc.SelectNodes("MoreGames/Android/Game"), IsEmpty());
        EXPECT_TRUE(doc.SelectSingle("MoreGames").Missing());
        EXPECT_TRUE(Log::Contains("XML: not a document"));
    }
}

TEST_F(XmlTest, ANulByteIsBadXmlWhereverItIs) {
    // The length has to be given, since a plain literal would end at the NUL: 8 characters, the
    // NUL itself, then 4 more make 13. The NUL therefore sits at offset 8.
    XmlDocument cut = Xml::Parse(std::string("<a>x</a>\0<b/>", 13));
    EXPECT_FALSE(cut.Ok()) << "what follows a NUL is not silently dropped";
    EXPECT_THAT(cut.Error(), HasSubstr("at offset 8"));
    EXPECT_TRUE(Xml::Parse("<a>x</a>").Ok());
}

TEST_F(XmlTest, NodesKeepTheirDocumentAlive) {
    // Declared outside the block so that it outlives the document it was taken from.
    XmlNode name;
    {
        XmlDocument doc = Xml::Parse("<Game><GameName>Solo</GameName></Game>");
        name = doc.SelectSingle("Game").Child("GameName");
    }
    EXPECT_EQ(name.InnerText(), "Solo");
}

}  // namespace
