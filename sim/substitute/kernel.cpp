// The substitute kernel: module handles and file names of loaded modules,
// and the string-table resources read from a module's ".rsrc" section.
// The Win32 backend has no file of this: the real kernel32 answers them.
#include <dlfcn.h>
#include <elf.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"

namespace sim::win {
namespace {

struct ResEntry {
  WORD type, name, lang;
  std::vector<unsigned char> data;
};

struct ModuleResources {
  std::string path;
  std::vector<std::unique_ptr<ResEntry>> entries;
};

std::map<uintptr_t, ModuleResources>& cache() {
  static std::map<uintptr_t, ModuleResources>& c =
      *new std::map<uintptr_t, ModuleResources>();  // outlives static destruction
  return c;
}

std::string modulePath(HMODULE h) {
  if (h == nullptr || h == systemInstance()) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, size_t(n));
  }
  struct Find {
    uintptr_t base;
    std::string path;
    bool found;
  } f{uintptr_t(h), {}, false};
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void* data) -> int {
        auto* fp = static_cast<Find*>(data);
        // The base of an object is its load bias plus its first segment's address.
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            if (info->dlpi_addr + info->dlpi_phdr[i].p_vaddr == fp->base) {
              fp->path = info->dlpi_name ? info->dlpi_name : "";
              fp->found = true;
              return 1;
            }
            break;
          }
        }
        return 0;
      },
      &f);
  if (!f.found) return std::string();
  if (f.path.empty()) return modulePath(nullptr);  // the program itself
  char real[PATH_MAX];
  if (realpath(f.path.c_str(), real)) return real;
  return f.path;
}

uint16_t rd16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t rd32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Reads the ".rsrc" section of an ELF file; empty when it has none. Only
// the headers and the section are read: a module with debugging
// information runs to megabytes.
std::vector<unsigned char> readResourceSection(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  std::streamoff end = in.tellg();
  if (end <= 0) return {};
  uint64_t size = uint64_t(end);
  auto readAt = [&](uint64_t offset, void* into, uint64_t count) {
    if (offset > size || count > size - offset) return false;
    in.seekg(std::streamoff(offset), std::ios::beg);
    return bool(in.read(static_cast<char*>(into), std::streamsize(count)));
  };
  Elf64_Ehdr eh;
  if (!readAt(0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64)
    return {};
  if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shstrndx >= eh.e_shnum) return {};
  std::vector<Elf64_Shdr> sh(eh.e_shnum);
  if (!readAt(eh.e_shoff, sh.data(), sh.size() * sizeof(Elf64_Shdr))) return {};
  const Elf64_Shdr& strtab = sh[eh.e_shstrndx];
  std::vector<char> names(strtab.sh_size + 1, 0);
  if (!readAt(strtab.sh_offset, names.data(), strtab.sh_size)) return {};
  for (const auto& s : sh) {
    if (s.sh_name >= strtab.sh_size || std::strcmp(names.data() + s.sh_name, ".rsrc") != 0 || s.sh_type == SHT_NOBITS)
      continue;
    std::vector<unsigned char> section(s.sh_size);
    if (!readAt(s.sh_offset, section.data(), s.sh_size)) return {};
    return section;
  }
  return {};
}

// The resources of a module, read from its file once: the loader forgets
// them when it unloads the module (forgetModule), so that a handle seen
// again is the same module.
ModuleResources* resourcesOf(HMODULE h) {
  auto it = cache().find(uintptr_t(h));
  if (it != cache().end()) return &it->second;
  std::string path = modulePath(h);
  if (path.empty()) return nullptr;
  ModuleResources mr;
  mr.path = path;
  std::vector<unsigned char> sec = readResourceSection(path);
  if (sec.size() >= 12 && std::memcmp(sec.data(), "VRSC", 4) == 0 && rd32(&sec[4]) == 1) {
    uint32_t count = rd32(&sec[8]);
    for (uint32_t i = 0; i < count && 12 + 16 * (i + 1) <= sec.size(); ++i) {
      const unsigned char* e = &sec[12 + 16 * i];
      uint32_t off = rd32(e + 8), size = rd32(e + 12);
      if (uint64_t(off) + size > sec.size()) continue;
      auto entry = std::make_unique<ResEntry>();
      entry->type = rd16(e);
      entry->name = rd16(e + 2);
      entry->lang = rd16(e + 4);
      entry->data.assign(sec.begin() + off, sec.begin() + off + size);
      mr.entries.push_back(std::move(entry));
    }
  }
  cache()[uintptr_t(h)] = std::move(mr);
  return &cache()[uintptr_t(h)];
}

// String blocks given to a module by a test, by module: looked at before
// the module file's own; a reset removes them.
std::map<uintptr_t, std::vector<std::unique_ptr<ResEntry>>>& addedStrings() {
  static auto& a = *new std::map<uintptr_t, std::vector<std::unique_ptr<ResEntry>>>();  // outlives static destruction
  return a;
}

[[maybe_unused]] const bool registered = (onReset([] { addedStrings().clear(); }), true);

ResEntry* findEntry(HMODULE h, WORD type, WORD name, int lang) {
  for (auto& e : addedStrings()[uintptr_t(h)])
    if (e->type == type && e->name == name && (lang < 0 || e->lang == lang)) return e.get();
  ModuleResources* mr = resourcesOf(h);
  if (!mr) return nullptr;
  for (auto& e : mr->entries)
    if (e->type == type && e->name == name && (lang < 0 || e->lang == lang)) return e.get();
  return nullptr;
}

}  // namespace

HOSTAPI void forgetModule(HMODULE h) { cache().erase(uintptr_t(h)); }

void addString(HMODULE module, UINT id, const std::string& text) {
  const WORD block = WORD(id / 16 + 1);
  const WORD language = 0x409;
  auto& entries = addedStrings()[uintptr_t(module)];
  ResEntry* entry = nullptr;
  for (auto& e : entries)
    if (e->name == block) entry = e.get();
  if (!entry) {
    entries.push_back(std::make_unique<ResEntry>(ResEntry{6, block, language, std::vector<unsigned char>(32, 0)}));
    entry = entries.back().get();
  }
  // The block's sixteen strings, each a 16-bit length and its bytes.
  std::vector<unsigned char> data;
  size_t pos = 0;
  for (UINT i = 0; i < 16; ++i) {
    size_t length = size_t(entry->data[pos] | (entry->data[pos + 1] << 8));
    std::string current(entry->data.begin() + long(pos + 2), entry->data.begin() + long(pos + 2 + length));
    pos += 2 + length;
    const std::string& kept = i == id % 16 ? text : current;
    data.push_back(static_cast<unsigned char>(kept.size() & 0xff));
    data.push_back(static_cast<unsigned char>(kept.size() >> 8));
    data.insert(data.end(), kept.begin(), kept.end());
  }
  entry->data = std::move(data);
}

}  // namespace sim::win

using namespace sim;
using namespace sim::win;

extern "C" {

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* out) {
  if (!out) return FALSE;
  *out = nullptr;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    if (name == nullptr) {
      *out = systemInstance();
      return TRUE;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  Dl_info info;
  if (!dladdr(name, &info) || !info.dli_fbase) {
    SetLastError(126);  // ERROR_MOD_NOT_FOUND
    return FALSE;
  }
  *out = reinterpret_cast<HMODULE>(info.dli_fbase);
  return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE h, LPSTR buf, DWORD size) {
  if (!buf || size == 0) return 0;
  std::string path = modulePath(h);
  if (path.empty()) {
    SetLastError(126);
    return 0;
  }
  if (path.size() >= size) {  // truncated, terminated, and the error says so
    std::memcpy(buf, path.data(), size - 1);
    buf[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buf, path.c_str(), path.size() + 1);
  return DWORD(path.size());
}

HRSRC WINAPI FindResourceExA(HMODULE h, LPCSTR type, LPCSTR name, WORD lang) {
  if (!IS_INTRESOURCE(type) || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // The neutral language stands for the calling thread's user-interface language.
  WORD want = lang == 0 ? threadUILanguage() : lang;
  ResEntry* e = findEntry(h, WORD(uintptr_t(type)), WORD(uintptr_t(name)), want);
  if (!e && lang == 0) e = findEntry(h, WORD(uintptr_t(type)), WORD(uintptr_t(name)), -1);
  if (!e) {
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(e);
}

HRSRC WINAPI FindResourceA(HMODULE h, LPCSTR name, LPCSTR type) {
  if (!IS_INTRESOURCE(type) || !IS_INTRESOURCE(name)) return nullptr;
  WORD t = WORD(uintptr_t(type)), n = WORD(uintptr_t(name));
  ResEntry* e = findEntry(h, t, n, threadUILanguage());
  if (!e) e = findEntry(h, t, n, -1);
  if (!e) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(e);
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC r) {
  if (!r) return 0;
  return DWORD(reinterpret_cast<ResEntry*>(r)->data.size());
}

int WINAPI LoadStringA(HINSTANCE h, UINT id, LPSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  HRSRC r = FindResourceA(h, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING);
  buf[0] = 0;
  if (!r) return 0;
  const auto& d = reinterpret_cast<ResEntry*>(r)->data;
  size_t pos = 0;
  for (UINT i = 0; i < 16 && pos + 2 <= d.size(); ++i) {
    size_t len = size_t(d[pos] | (d[pos + 1] << 8));
    pos += 2;
    if (i == id % 16) {
      if (pos + len > d.size() || len == 0) return 0;
      size_t n = std::min<size_t>(len, size_t(max - 1));
      std::memcpy(buf, &d[pos], n);
      buf[n] = 0;
      return int(n);
    }
    pos += len;
  }
  return 0;
}

}  // extern "C"
