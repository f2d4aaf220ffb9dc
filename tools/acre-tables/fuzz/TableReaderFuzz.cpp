// libFuzzer target: any bytes given to the table reader are refused or read without leaving
// them. Seeded with the shipped tables: fuzz_table_reader CORPUS build/fuzz/res/config
#include <cstddef>
#include <cstdint>
#include <string>

#include <zlib.h>

#include "platform/TableFormat.h"
#include "platform/TableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Half of the inputs get a correct checksum, so that the structural checks behind it are
    // reached too.
    constexpr std::size_t header = acre::table_format::kHeaderSize;
    if (size >= header && (data[size - 1] & 1)) {
        const auto crc = crc32_z(0, data + header, size - header);
        for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    std::string error;
    auto reader = acre::TableReader::fromBytes(std::move(bytes), "fuzz", &error);
    if (!reader) return 0;
    for (acre::TableNumber key : reader->readKeys()) {
        if (!reader->seek(key)) __builtin_trap();  // every listed key must be found
        for (std::size_t c = 1; c < reader->columns().size(); ++c) {
            if (reader->columns()[c].kind == acre::ColumnKind::Text) {
                reader->readText();
            } else {
                reader->readNumber();
            }
        }
    }
    return 0;
}
