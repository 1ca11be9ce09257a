// korvel-page-contract OUT: writes page_contract.h's constants as the page's module OUT
// (contract.js), one frozen object for each group. It runs on the build machine, as
// korvel-fontgen does.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "host/web/page_contract.h"

namespace {

std::string ContractScript() {
  std::string script = "// Written by korvel-page-contract from host/web/page_contract.h.\n";
  for (const host::contract::ConstantGroup& group : host::contract::kGroups) {
    script += "export const " + std::string(group.name) + " = Object.freeze({";
    const char* separator = "";
    for (const host::contract::Constant& constant : group.constants) {
      script += separator + std::string(constant.name) + ": " + std::to_string(constant.value);
      separator = ", ";
    }
    script += "});\n";
  }
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: korvel-page-contract OUT\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << ContractScript();
  out.close();
  if (!out) {
    std::cerr << "korvel-page-contract: cannot write " << argv[1] << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  return 0;
}
