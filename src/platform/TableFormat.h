// The byte layout of a table file, "config/<table>.bin", written by TableWriter and read by
// TableReader; docs/tables.md describes it. All integers are little-endian.
//
//   header   magic "ACRETABL", u32 version, u32 column count C, u32 row count R,
//            u32 text pool size P, u32 CRC-32 of every byte after the header
//   columns  C x { u8 kind, u32 name offset, u32 name length }   (column 0 is the key)
//   keys     R x i64, the row keys in stored order
//   index    R x u32, row numbers ordered by key (binary search, keys strictly rising)
//   cells    R x (C - 1) x 8 bytes: i64 for a number, {u32 offset, u32 length} for a text
//   pool     P bytes of UTF-8 text
#pragma once

#include <cstddef>
#include <cstdint>

namespace acre::table_format {

inline constexpr char kMagic[8] = {'A', 'C', 'R', 'E', 'T', 'A', 'B', 'L'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 8 + 5 * 4;
inline constexpr std::size_t kColumnEntrySize = 1 + 4 + 4;
inline constexpr std::size_t kCellSize = 8;
// Far above any real table; keeps size arithmetic of a hostile header small.
inline constexpr std::uint32_t kMaxColumns = 1024;

}  // namespace acre::table_format
