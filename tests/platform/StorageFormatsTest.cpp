// SQLite wrapper, property lists, zip archives and MD5.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <nlohmann/json.hpp>

#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/PropertyList.h"
#include "platform/SqlDatabase.h"
#include "platform/ZipArchive.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

// Sends values through bound parameters, so quotes and SQL inside them stay plain data. "replace
// into" together with the primary key makes the second "b" overwrite the first, which leaves two
// rows, with 7 for "b".
TEST(SqlDatabaseTest, BoundValuesAreStoredVerbatimAndReadBack) {
    test::TempDir dir;
    SqlDatabase db;
    ASSERT_TRUE(db.open((dir / "t.db").string())) << db.errorMessage();
    ASSERT_TRUE(db.exec("create table t(name text primary key not null, n int not null);"));
    SqlStatement insert = db.prepare("replace into t values(?,?);");
    ASSERT_TRUE(insert.valid());
    const std::string hostile = "x'); drop table t; --";
    for (auto [name, n] :
         {std::pair<std::string, int64_t>{hostile, 1}, {"b", 5000000000}, {"b", 7}}) {
        // Parameters are numbered from 1, while the columns read below are numbered from 0, as in
        // SQLite itself.
        ASSERT_TRUE(insert.bind(1, name) && insert.bind(2, n));
        EXPECT_EQ(insert.step(), SqlStatement::Step::Done);
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        EXPECT_TRUE(insert.reset());
    }
    std::map<std::string, int64_t> rows;
    EXPECT_TRUE(db.forEachRow("select * from t;", [&](const SqlStatement& row) {
        EXPECT_EQ(row.columnCount(), 2);
        rows[row.columnText(0)] = row.columnInt(1);
    }));
    EXPECT_EQ(rows, (std::map<std::string, int64_t>{{hostile, 1}, {"b", 7}}));
}

TEST(SqlDatabaseTest, FailuresReportTheDatabaseMessage) {
    test::TempDir dir;
    SqlDatabase db;
    // SQLite creates a missing file but not a missing folder. The same object can be opened again
    // afterwards, as the second half does.
    EXPECT_FALSE(db.open((dir / "missing-folder" / "t.db").string()));
    EXPECT_FALSE(db.errorMessage().empty());
    EXPECT_FALSE(db.prepare("select 1;").valid());

    ASSERT_TRUE(db.open((dir / "t.db").string()));
    EXPECT_FALSE(db.prepare("select * from nowhere;").valid());
    EXPECT_NE(db.errorMessage().find("nowhere"), std::string::npos) << db.errorMessage();
    ASSERT_TRUE(db.exec("create table t(a text not null);"));
    SqlStatement insert = db.prepare("insert into t values(?);");
    // A parameter that was never bound counts as NULL.
    EXPECT_EQ(insert.step(), SqlStatement::Step::Error);  // a NULL breaks "not null"
    EXPECT_NE(db.errorMessage().find("NOT NULL"), std::string::npos) << db.errorMessage();
    // Finalizing early leaves an empty statement, and stepping it reports an error instead of
    // touching the freed handle.
    insert.finalize();
    EXPECT_FALSE(insert.valid());
    EXPECT_EQ(insert.step(), SqlStatement::Step::Error);
}

TEST(SqlDatabaseTest, QuotedDoublesQuotes) {
    EXPECT_EQ(SqlDatabase::quoted("/tmp/it's"), "'/tmp/it''s'");
    test::TempDir dir;
    SqlDatabase db;
    ASSERT_TRUE(db.open((dir / "t.db").string()));
    EXPECT_TRUE(db.exec("PRAGMA temp_store_directory = " + SqlDatabase::quoted(dir.str()) + ";"))
        << db.errorMessage();
}

TEST(PropertyListTest, ReadsAnXmlDictionaryAndWritesItBack) {
    // Mixes nested dictionaries, an array, integers, a real, booleans and strings, so the round
    // trip shows that each kind comes back as itself.
    nlohmann::json value = {{"res/a.png", {{"m", "abc"}, {"s", 12}}},
                            {"flags", {true, false, 1.5, "x"}}};
    std::string xml = PropertyList::toXml(value);
    EXPECT_NE(xml.find("<plist"), std::string::npos);
    std::string why;
    EXPECT_EQ(PropertyList::parse(xml, why), value);

    test::TempDir dir;
    test::writeFile(dir / "broken.txt", "<plist><dict><key>a</key>");
    LogCapture log;
    // Both a cut-off file and a missing one give no value; the log names the file.
    EXPECT_FALSE(PropertyList::readFile((dir / "broken.txt").string()));
    EXPECT_FALSE(PropertyList::readFile((dir / "missing.txt").string()));
    EXPECT_TRUE(log.contains("broken.txt"));
}

// Found by fuzzing: a string holding a NUL byte aborted the process inside the reader; it is
// read up to the NUL.
TEST(PropertyListTest, AStringHoldingANulEndsThere) {
    // The NUL is added as a separate string because a literal passed as a C string would end
    // there. The value becomes "fe99", the "40" after the NUL is dropped, and the rest of the list
    // is still read.
    const std::string xml = std::string("<plist version=\"1.0\"><dict><key>res/a.png</key><dict>") +
                            "<key>m</key><string>fe99" + std::string(1, '\0') +
                            "40</string></dict></dict></plist>";
    std::string why;
    EXPECT_EQ(PropertyList::parse(xml, why), nlohmann::json({{"res/a.png", {{"m", "fe99"}}}}));
}

// libplist's readers recurse once per level: a package manifest nested 300,000 deep ended the
// game. Levels are counted before the reader runs, whatever markup stands around them.
TEST(PropertyListTest, AListNestedTooDeeplyIsRefusedBeforeItIsRead) {
    // Opens the given number of levels and closes them again. The plist element around them does
    // not count, since exactly kMaxDepth arrays are still accepted.
    auto nested = [](size_t levels, const std::string& open, const std::string& close) {
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
        for (size_t i = 0; i < levels; ++i) xml += open;
        for (size_t i = 0; i < levels; ++i) xml += close;
        return xml + "</plist>";
    };
    const size_t limit = PropertyList::kMaxDepth;
    // Several rows are built to fool a simple counter. A "/>" inside an attribute must not end the
    // tag, and closing tags in comments or CDATA must not lower the depth. With "</dict><array>" a
    // counter that subtracts for any closing tag would stay near 0 through 1000 real levels. The
    // last two rows are refused for their format or size instead of their depth.
    struct Case {
        const char* what;
        std::string xml;
        const char* why;  // "" when the list is read
    } cases[] = {
        {"at the limit", nested(limit, "<array>", "</array>"), ""},
        {"one level more", nested(limit + 1, "<array>", "</array>"), "is nested deeper than 64"},
        {"300,000 levels", nested(300000, "<array>", "</array>"), "is nested deeper than 64"},
        {"levels with attributes that look like ends",
         nested(1000, "<array a=\"/>\" b='>'>", "</array>"), "is nested deeper than 64"},
        {"levels behind comments and empty elements",
         nested(1000, "<!-- </array> --><array><dict/><![CDATA[</array>]]>", "</array>"),
         "is nested deeper than 64"},
        {"closing tags that close nothing", nested(1000, "</dict><array>", "</array>"),
         "is nested deeper than 64"},
        {"a binary list", std::string("bplist00") + std::string(40, '\0'),
         "is not an XML property list"},
        {"too large", std::string(PropertyList::kMaxBytes + 1, ' '), "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto value = PropertyList::parse(c.xml, why);
        if (*c.why == '\0') {
            EXPECT_TRUE(value.has_value()) << why;
        } else {
            EXPECT_FALSE(value.has_value());
            // Looks for a part of the reason, because the size message goes on with text not
            // spelled out in the table.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

// JSON from outside: read whole within its limits, else refused with the reason; a text that
// is malformed is reported as such however deep it goes.
TEST(JsonLimitsTest, ATextIsReadWithinItsDepthAndSize) {
    // Even levels open an object and odd ones an array, closed in reverse order: two levels around
    // 1 give {"k":[1]}.
    auto nested = [](int levels, const std::string& inner = "1") {
        std::string text;
        for (int i = 0; i < levels; ++i) text += i % 2 ? "[" : "{\"k\":";
        text += inner;
        for (int i = levels - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
        return text;
    };
    // At most 8 levels and 1024 bytes.
    const JsonLimits limits{8, 1024};
    // The string row holds an escaped quote, so a scanner that ends the string there would count
    // the brackets after it. Size is checked before depth, which is why 300,000 levels are
    // reported as too large. The cut-off text keeps 100 of its characters; each pair of levels
    // takes 6 to open, so it is already more than 30 deep, yet it is reported as malformed and not
    // as too deep.
    struct Case {
        const char* what;
        std::string text;
        const char* why;  // "" when the text is read
    } cases[] = {
        {"at the limit", nested(8), ""},
        {"brackets in strings are not levels", nested(8, "\"[[[{{{\\\"]]]\""), ""},
        {"one level more", nested(9), "is nested deeper than 8 levels"},
        {"300,000 levels", nested(300000), "is larger than 1024 bytes"},
        {"deep, then cut off", nested(40).substr(0, 100), "is not valid JSON"},
        {"deep, then malformed", nested(20, "1,,"), "is not valid JSON"},
        {"a trailing value", "{} {}", "is not valid JSON"},
        {"too large", std::string(1025, ' '), "is larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto value = parseJsonWithin(c.text, limits, why);
        if (*c.why == '\0') {
            ASSERT_TRUE(value.has_value()) << why;
            // Within the limits the result must equal that of the plain parser.
            EXPECT_EQ(value->dump(), nlohmann::json::parse(c.text).dump());
        } else {
            EXPECT_FALSE(value.has_value());
            EXPECT_EQ(why, c.why);
        }
    }
    std::string why;
    // About 1.2 million bytes fit under 16 << 20, so here the depth is what refuses the text. Such
    // a text must be turned down without using up the stack.
    EXPECT_FALSE(parseJsonWithin(nested(300000), JsonLimits{64, 16 << 20}, why).has_value());
    EXPECT_EQ(why, "is nested deeper than 64 levels");
}

TEST(ZipArchiveTest, ExtractsTheOneEntryAndRefusesOtherArchives) {
    test::TempDir dir;
    std::string content(100000, 'z');
    ASSERT_TRUE(ZipArchive::writeSingle((dir / "one.zip").string(), "entry", content));
    std::string packed = test::readFile(dir / "one.zip");
    LogCapture log;
    EXPECT_EQ(ZipArchive::unpackBytes(packed, "one", 1 << 20), content);
    // The content is 100000 bytes, so a limit of 1000 refuses it, while 1 << 20 above leaves room.
    EXPECT_FALSE(ZipArchive::unpackBytes(packed, "small limit", 1000));
    EXPECT_FALSE(ZipArchive::unpackBytes("PK not really", "junk", 1 << 20));
    // A zip keeps its directory at the end, so the first half of the file has lost it.
    EXPECT_FALSE(ZipArchive::unpackBytes(packed.substr(0, packed.size() / 2), "cut", 1 << 20));

    // writeSingle makes archives of one entry, so this one is built with minizip directly.
    zipFile two = zipOpen64((dir / "two.zip").string().c_str(), APPEND_STATUS_CREATE);
    for (const char* name : {"a", "b"}) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(two, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
        zipWriteInFileInZip(two, "x", 1);
        zipCloseFileInZip(two);
    }
    zipClose(two, nullptr);
    std::string error;
    // The sink accepts whatever it is given, so the refusal can come only from the entry count.
    EXPECT_FALSE(ZipArchive::extractSingleFile((dir / "two.zip").string(),
                                               [](const char*, size_t) { return true; }, error));
    EXPECT_EQ(error, "zip holds 2 entries, expected 1");
}

TEST(Md5Test, KnownDigestsInLowerCaseHex) {
    EXPECT_EQ(Md5::ofBytes(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::ofBytes("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Feeding the bytes in pieces must give the same digest as feeding them at once.
    Md5 streamed;
    streamed.update("a", 1);
    streamed.update("bc", 2);
    EXPECT_EQ(streamed.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
    test::TempDir dir;
    test::writeFile(dir / "f", "abc");
    EXPECT_EQ(Md5::ofFile((dir / "f").string()), "900150983cd24fb0d6963f7d28e17f72");
    // An unreadable file gives an empty string, which cannot be confused with the digest of an
    // empty file, the first value above.
    EXPECT_EQ(Md5::ofFile((dir / "none").string()), "");
}

}  // namespace
}  // namespace acre
