/*
 * Checks that JSON fields are read only when they fit their target, and that what went wrong can
 * be told in words. A failed read leaves the target as it was and adds a fault, which carries a
 * path made from the scopes open at that moment. Faults gather in the reader over many reads, so
 * tests that look at one read use a fresh reader. Parsing from disk is separate and reports
 * through an error string.
 */
#include "content/json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/testing/test_world.h"

using korvane::content::JsonReader;
using nlohmann::json;

namespace {

TEST(JsonReader, IntegersAreCheckedAgainstTheTargetType) {
    // The values sit at the limits of the types. The wide one is 2 to the 32nd and would wrap to 0
    // in an int, and the big one is 100 below 2 to the 64th and would wrap to -100 even in 64
    // signed bits. The 2.0 is refused although it is whole.
    const json obj = json::parse(R"({"big": 18446744073709551516, "wide": 4294967296, "neg": -1,
                                     "max": 2147483647, "float": 2.0, "text": "3"})");
    struct Case {
        const char* key;
        bool read;
    } cases[] = {{"big", false}, {"wide", false},  {"neg", true},
                 {"max", true},  {"float", false}, {"text", false}};
    for (const auto& c : cases) {
        JsonReader r("t");
        // No input holds 7, so finding it afterwards proves the field was not written. The fault
        // reports the same value as the replacement.
        int v = 7;
        EXPECT_EQ(r.Int(obj, c.key, v), c.read) << c.key;
        if (!c.read) {
            EXPECT_EQ(v, 7) << c.key;
            ASSERT_EQ(r.Faults().size(), 1u);
            EXPECT_EQ(r.Faults()[0].field, c.key);
            EXPECT_EQ(r.Faults()[0].replacement, "7");
        }
    }
    JsonReader r("t");
    std::uint32_t u = 0;
    EXPECT_FALSE(r.Int(obj, "neg", u)) << "a negative number does not fit an unsigned field";
    std::int64_t wide = 0;
    EXPECT_TRUE(r.Int(obj, "wide", wide));
    EXPECT_FALSE(r.Int(obj, "big", wide));
    int missing = 1;
    EXPECT_FALSE(r.Int(obj, "absent", missing));
    // The two faults are the negative number and the too big one. The absent field returned false
    // without adding any; asking for it as required adds the third.
    EXPECT_EQ(r.Faults().size(), 2u) << "an optional field may be absent";
    EXPECT_FALSE(r.RequiredInt(obj, "absent", missing));
    EXPECT_EQ(r.Faults().back().why, "is missing");
}

TEST(JsonReader, FloatsMustBeFiniteAndFitTheFloatType) {
    // 1e39 is beyond the largest float, about 3.4e38, and would become infinity. 1e-50 is too
    // small for a float but still counts as readable.
    const json obj = json::parse(R"({"huge": 1e39, "tiny": 1e-50, "ok": 0.5, "zero": 0})");
    struct Case {
        const char* key;
        bool read;
    } cases[] = {{"huge", false}, {"tiny", true}, {"ok", true}};
    for (const auto& c : cases) {
        JsonReader r("t");
        float v = 1;
        EXPECT_EQ(r.Float(obj, c.key, v), c.read) << c.key;
    }
    JsonReader r("t");
    float v = 1;
    // The same 0 with the same bounds is refused here and accepted below; only the last argument
    // differs.
    EXPECT_FALSE(r.Float(obj, "zero", v, 0, 10, true)) << "the lower bound is exclusive when asked";
    EXPECT_TRUE(r.Float(obj, "zero", v, 0, 10));
    EXPECT_FLOAT_EQ(v, 0);
}

TEST(JsonReader, FaultsCarryTheirPathAndTheSummaryStaysShort) {
    JsonReader r("save");
    const json obj = json::parse(R"({"list": [{"n": "x"}, {"n": "y"}]})");
    {
        // Scopes nest and end with their block, so the second bad number is named list[1].n, while
        // the faults added after the block are plain "extra".
        JsonReader::Scope list(r, "list");
        for (std::size_t i = 0; i < 2; ++i) {
            JsonReader::Scope entry(r, "[" + std::to_string(i) + "]");
            int n = 0;
            r.Int(obj["list"][i], "n", n);
        }
    }
    for (int i = 0; i < 10; ++i) r.AddFault("extra", "is odd");
    ASSERT_EQ(r.Faults().size(), 12u);
    EXPECT_EQ(r.Faults()[1].field, "list[1].n");
    // Two faults from the list and ten extra make 12. The summary names two and counts 10 more,
    // and the refusal names one and counts 11.
    const std::string summary = r.Summary(2);
    EXPECT_EQ(summary,
              "save: list[0].n is \"x\", not an integer, replaced by 0; list[1].n is \"y\", not an integer, "
              "replaced by 0; and 10 more");
    EXPECT_EQ(r.Refusal(), "'list[0].n' is \"x\", not an integer (and 11 more faults)");
}

TEST(JsonReader, FilesThatAreMissingOrBrokenAreNamed) {
    engine::testing::World world;
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("json_reader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string broken = (dir / "broken.json").string();
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before it is parsed.
    std::ofstream(broken) << "{\"a\": ";
    json out;
    std::string error;
    EXPECT_FALSE(JsonReader::ParseFile(broken, out, error));
    EXPECT_EQ(error, broken + ": not valid JSON");
    EXPECT_FALSE(JsonReader::ParseFile((dir / "absent.json").string(), out, error));
    EXPECT_NE(error.find("absent.json: the file is missing"), std::string::npos);
    EXPECT_FALSE(JsonReader::ParseFile(dir.string(), out, error)) << "a folder is not a file";
    std::filesystem::remove_all(dir);
}

}  // namespace
