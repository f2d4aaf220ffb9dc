/*
 * Checks the table compiler from CSV text to table bytes and back. Bad sources are judged by the
 * start of their error text; good ones are compiled, opened with TableReader and dumped again in
 * memory. The shipped tables go another way: their built files are dumped by the acre-tables tool
 * in a separate process, and its output is compared with the source files. The module generator
 * gets a schema built by hand, with no CSV behind it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ModuleGenerator.h"
#include "TableCompiler.h"

namespace acre::tables {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing source shows up only in the
// caller's comparison.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The expectations report a failure but let the function go on, so a table the reader refuses
// gives an empty string here and not a null dereference.
std::string roundTrip(const std::string& csv) {
    CompileResult compiled = compileTable(csv, "t.csv");
    EXPECT_EQ(compiled.error, "");
    std::string error;
    auto reader = TableReader::fromBytes(compiled.bytes, "t.bin", &error);
    EXPECT_NE(reader, nullptr) << error;
    return reader ? dumpTable(*reader) : "";
}

TEST(TableCompiler, BadSourcesNameFileLineAndColumn) {
    struct Case {
        const char* csv;
        const char* error;
    };
    // In a data row with the wrong field count the column is the first surplus or first missing
    // field: "2,y,z" under two columns and "2,y" under three both give 3.
    const Case cases[] = {
        {"K,A\nnumber,text\n1,x\n2,y,z\n", "t.csv:4:3: expected 2 fields, found 3"},
        {"K,A,B\nnumber,text,text\n1,x,y\n2,y\n", "t.csv:4:3: expected 3 fields, found 2"},
        {"K,N\nnumber,number\n1,5\n2,abc\n",
         "t.csv:4:2: column N holds whole numbers, found \"abc\""},
        {"K,N\nnumber,number\n1,\n", "t.csv:3:2: column N holds whole numbers, found \"\""},
        {"K,N\nnumber,number\n1,007\n", "t.csv:3:2: column N holds whole numbers, found \"007\""},
        {"K,N\nnumber,number\n1,1.5\n", "t.csv:3:2: column N holds whole numbers, found \"1.5\""},
        {"K,N\nnumber,number\n1,99999999999999999999\n", "t.csv:3:2: column N holds whole numbers"},
        {"K,A\nnumber,text\n7,a\n8,b\n7,c\n", "t.csv:5:1: duplicate key 7 (first on line 3)"},
        // A quoted line break moves the lines of everything after it.
        {"K,T\nnumber,text\n1,\"a\nb\"\nx2,c\n", "t.csv:5:1: column K holds whole numbers"},
        {"K,T\nnumber,text\n1,\"open\n", "t.csv:3:2: a quoted field is not closed"},
        {"K,T\nnumber,text\n1,a\"b\n", "t.csv:3:2: a quote inside an unquoted field"},
        {"K,T\nnumber,text\n1,\"a\"b\n", "t.csv:3:2: text after a closing quote"},
        {"K,T\nnumber,int\n", "t.csv:2:2: kind \"int\" is neither number nor text"},
        {"K,T\nnumber\n", "t.csv:2:1: expected 2 kinds, found 1"},
        {"K,T\ntext,text\n", "t.csv:2:1: the key column K must be a number"},
        {"K,K\nnumber,text\n", "t.csv:1:2: column K appears twice"},
        {"ID,key\nnumber,number\n", "t.csv:1:2: column name key is taken by the row key"},
        {"K,my col\nnumber,text\n", "t.csv:1:2: column name \"my col\" is not letters"},
        {"K,T\n", "t.csv:1:1: expected a row of column names and a row of kinds"},
        {"K,T\nnumber,text\n1,ok\n2,\xC3\x28\n", "t.csv:4:1: the text is not UTF-8"},
    };
    for (const auto& c : cases) {
        CompileResult result = compileTable(c.csv, "t.csv");
        // rfind from position 0 can match only at the start, so the expected text may stop before
        // the end of the message.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.csv << "\ngave: " << result.error;
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(TableCompiler, DumpGivesTheSourceBack) {
    const std::string csv =
        "ID,Name,Count,Note\n"
        "number,text,number,text\n"
        "30,白菜,-5,\"逗号, 引号 \"\"和\"\"\n换行\"\n"
        "-2,,0,\n"
        "10,\"\",9223372036854775807,plain\n";
    // The empty quoted field is read as empty and written back bare.
    std::string expected = csv;
    // This finds the quoted empty field of row 10: the doubled quotes inside the note are followed
    // by a character or a line break, not by a comma.
    expected.replace(expected.find("\"\","), 2, "");
    EXPECT_EQ(roundTrip(csv), expected);
    // CRLF records read the same as LF ones; a byte-order mark is skipped.
    EXPECT_EQ(roundTrip("\xEF\xBB\xBFID,A\r\nnumber,text\r\n1,x\r\n"), "ID,A\nnumber,text\n1,x\n");
}

// Output of `acre-tables dump FILE`, as the build's tool prints it.
std::string dumpWithTheTool(const fs::path& file) {
    const std::string command =
        std::string("'") + ACRE_TABLES_TOOL + "' dump '" + file.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        // The loop has read to the end of the output by now, so the tool could finish writing; a
        // non-zero status fails the test even when the text matches.
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return out;
}

// Every shipped table as the build compiled it dumps back to its source, byte for byte.
TEST(TableCompiler, EveryShippedTableDumpsToItsSource) {
    const fs::path sources = fs::path(ACRE_SOURCE_DIR) / "data/tables";
    const fs::path built = fs::path(ACRE_BINARY_DIR) / "res/config";
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        if (entry.path().extension() != ".csv") continue;
        ++tables;
        const fs::path bin = built / (entry.path().stem().string() + ".bin");
        EXPECT_EQ(dumpWithTheTool(bin), readFile(entry.path())) << bin;
    }
    // Without a lower bound, a folder with no CSV files would pass with nothing compared.
    EXPECT_GE(tables, 13);
}

// The two names differ as columns, but a getter raises the first letter, so both would become
// getName.
TEST(ModuleGenerator, RefusesTwoColumnsWithOneGetter) {
    const TableSchema table{
        "T", {{"ID", ColumnKind::Number}, {"name", ColumnKind::Text}, {"Name", ColumnKind::Text}}};
    EXPECT_EQ(generateModules({table}).error, "table T: two columns have the getter getName");
}

}  // namespace
}  // namespace acre::tables
