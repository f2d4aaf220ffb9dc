// The record's stored text, written without the general printer: it must read back as the
// record, with the stored form of the integer-keyed maps, whatever the record holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/profile/ProfileGame.h"
#include "model/profile/RecordWriter.h"

namespace acre {
namespace {

using nlohmann::json;

std::string written(const json& record) {
    std::string out = "left over from the last save";
    writeRecord(record, out);
    return out;
}

TEST(RecordWriter, WritesTheStoredFormExactly) {
    struct Case {
        const char* name;
        json record;
        const char* text;
    };
    const Case cases[] = {
        {"empty maps of the record are objects, elsewhere arrays stay arrays",
         {{"placeDataList", json::array()},
          {"unlockPlaceTab", json::array()},
          {"usePlantAdNumTab", json::array()},
          {"warehouseList", json::array({json::array(), json::array({{{"id", 1}, {"num", 2}}})})},
          {"questData", {{"list", json::array()}, {"time", 0}}},
          {"future", {{"placeDataList", json::array()}, {"list", json::array()}}}},
         R"({"future":{"list":[],"placeDataList":[]},"placeDataList":{},)"
         R"("questData":{"list":{},"time":0},"unlockPlaceTab":{},"usePlantAdNumTab":{},)"
         R"("warehouseList":[{},[{"id":1,"num":2}]]})"},
        {"an empty warehouse", {{"warehouseList", json::array()}}, R"({"warehouseList":{}})"},
        {"numbers",
         {{"a", 50},
          {"b", 50.0},
          {"c", 1767229217.2833343},
          {"d", -0.5},
          {"e", 1e308},
          {"f", 18446744073709551615ull},
          {"g", -9223372036854775807ll - 1},
          {"h", std::numeric_limits<double>::infinity()},
          {"i", 1e-7}},
         R"({"a":50,"b":50.0,"c":1767229217.2833343,"d":-0.5,"e":1e+308,)"
         R"("f":18446744073709551615,"g":-9223372036854775808,"h":null,"i":1e-07})"},
        {"texts",
         {{"nickName", "农场主人"},
          {"q", "say \"hi\"\\ \n\t\r\b\f \x01 \x1f end"},
          {"bad", "a\xff\xfe b"},
          {"k\"ey", true},
          {"n", nullptr},
          {"f", false}},
         "{\"bad\":\"a\xef\xbf\xbd\xef\xbf\xbd b\",\"f\":false,\"k\\\"ey\":true,\"n\":null,"
         "\"nickName\":\"农场主人\","
         "\"q\":\"say \\\"hi\\\"\\\\ \\n\\t\\r\\b\\f \\u0001 \\u001f end\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = written(c.record);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(json::accept(text));
    }
}

// Times and amounts with a few decimals take a shorter way than other reals: the text must be
// the JSON library's own, digit for digit, on both sides of every decimal and sign.
TEST(RecordWriter, RealsWithFewDecimalsAreWrittenAsTheLibraryWritesThem) {
    std::vector<double> values = {
        0.001,      -0.001,        0.5,          12.125, -12.125, 1e-4, 999999999999.5,
        1e12 + 0.5, 1767225600.25, 1767225600.0, 0.1,    0.3,     -0.0};
    for (int64_t step = 0; step < 20000; ++step) {
        values.push_back(1767225600.0 + double(step * 37) / 1000);
        values.push_back(double(step) / 100 - 77);
    }
    for (const double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(written({{"v", v}}), json({{"v", v}}).dump());
    }
}

// The buffer starts at 2 KB and grows in the middle of whatever is being written: each kind of
// value is made to cross that boundary at every offset.
TEST(RecordWriter, GrowsInTheMiddleOfAnyValue) {
    for (size_t pad = 1990; pad < 2060; ++pad) {
        SCOPED_TRACE(pad);
        const std::string filler(pad, 'p');
        const json cases[] = {
            {{"a", filler}, {"b", filler + "\"\n\x01 tail"}},
            {{"a", filler},
             {"b", json::array({1767225600.25, 1e-7, -12, 18446744073709551615ull})}},
            {{"a", filler}, {"b", "bad \xff utf-8"}},
            {{std::string(pad, 'k'), true}},
        };
        for (const json& record : cases) {
            std::string out;  // a new buffer each time, so that it grows from its first size
            writeRecord(record, out);
            EXPECT_EQ(out, record.dump(-1, ' ', false, json::error_handler_t::replace));
        }
    }
}

TEST(RecordWriter, AFullRecordReadsBackUnchanged) {
    json record = ProfileGame::freshRecord("https://example.invalid/a.png", "小明");
    record["saveTime"] = 1767225600.25;
    record["placeDataList"] = {nullptr, {{"state", 2}, {"endTime", 1767226200.5}}};
    record["extra"] = {{"nested", {{"deeper", {1, 2.5, "x", nullptr, json::object()}}}}};
    json back = json::parse(written(record));
    ProfileGame::sanitize(back, "written");
    EXPECT_EQ(back, record);
}

}  // namespace
}  // namespace acre
