// acre-tables: the configuration table compiler.
//   acre-tables compile SOURCE.csv OUT.bin    compile one table source
//   acre-tables dump FILE.bin                 print a table file back as its CSV source
//   acre-tables modules OUTDIR SOURCE.csv...  write the C++ table modules of these tables
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "ModuleGenerator.h"
#include "TableCompiler.h"

namespace fs = std::filesystem;
using namespace acre;
using namespace acre::tables;

namespace {

bool readFile(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes only when the content changed, so that an edit of the data rows alone does not
// rebuild the modules.
bool writeIfChanged(const fs::path& path, const std::string& content) {
    std::string old;
    if (readFile(path, &old) && old == content) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

CompileResult compileFile(const fs::path& source) {
    std::string csv;
    if (!readFile(source, &csv)) return {{}, {}, source.string() + ": cannot read the file"};
    return compileTable(csv, source.string());
}

int compile(const fs::path& source, const fs::path& output) {
    CompileResult result = compileFile(source);
    if (!result.error.empty()) {
        std::cerr << result.error << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(output.parent_path(), ec);
    // A temporary name, so a failed write never leaves a half table behind.
    const fs::path temporary = output.string() + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << result.bytes;
    out.close();
    if (!out || (fs::rename(temporary, output, ec), ec)) {
        std::cerr << output.string() << ": cannot write the file\n";
        return 1;
    }
    return 0;
}

int dump(const fs::path& file) {
    auto reader = TableReader::open(file.string());
    if (!reader) return 1;  // the reader has said why
    std::cout << dumpTable(*reader);
    return std::cout ? 0 : 1;
}

int modules(const fs::path& outDir, int count, char** sources) {
    std::vector<TableSchema> tables;
    for (int i = 0; i < count; ++i) {
        const fs::path source = sources[i];
        CompileResult result = compileFile(source);
        if (!result.error.empty()) {
            std::cerr << result.error << "\n";
            return 1;
        }
        tables.push_back({source.stem().string(), std::move(result.columns)});
    }
    GeneratedModules generated = generateModules(tables);
    if (!generated.error.empty()) {
        std::cerr << generated.error << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (const auto& [name, content] : generated.files) {
        if (!writeIfChanged(outDir / name, content)) {
            std::cerr << (outDir / name).string() << ": cannot write the file\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
    if (command == "dump" && argc == 3) return dump(argv[2]);
    if (command == "modules" && argc >= 3) return modules(argv[2], argc - 3, argv + 3);
    std::cerr << "usage: acre-tables compile SOURCE.csv OUT.bin\n"
                 "       acre-tables dump FILE.bin\n"
                 "       acre-tables modules OUTDIR SOURCE.csv...\n";
    return 2;
}
