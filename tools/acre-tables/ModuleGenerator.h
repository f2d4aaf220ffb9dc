// Writes the C++ table modules, one class Cfg2Profile_<table> per table with a getter per
// column, and the factory that makes a module by table name, from the tables' column lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/TableColumn.h"

namespace acre::tables {

struct TableSchema {
    std::string name;  // table name, e.g. Farm_Plant
    std::vector<TableColumn> columns;
};

struct GeneratedModules {
    std::map<std::string, std::string> files;  // file name -> content
    std::string error;                         // set when two getters would share a name
};

GeneratedModules generateModules(const std::vector<TableSchema>& tables);

}  // namespace acre::tables
