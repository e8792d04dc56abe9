#include "embedder.h"

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace velunta::tools {
namespace {

namespace fs = std::filesystem;

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool is_script_module(std::string_view path) {
  return ends_with(path, ".js") || ends_with(path, ".mjs");
}

bool is_html(std::string_view path) { return ends_with(path, ".html") || ends_with(path, ".htm"); }

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

fw::result<std::vector<std::uint8_t>> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fw::error{"cannot read " + file.string()};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return fw::error{"cannot read " + file.string()};
  return bytes;
}

// The value of attribute `name` inside one start tag's text, if present.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  const std::string lowered = lower(tag);
  std::size_t at = 0;
  while ((at = lowered.find(name, at)) != std::string::npos) {
    const bool starts_word = at > 0 && std::isspace(static_cast<unsigned char>(lowered[at - 1]));
    std::size_t cursor = at + name.size();
    while (cursor < tag.size() && std::isspace(static_cast<unsigned char>(tag[cursor]))) ++cursor;
    if (!starts_word || cursor >= tag.size() || tag[cursor] != '=') {
      at += name.size();
      continue;
    }
    ++cursor;
    while (cursor < tag.size() && std::isspace(static_cast<unsigned char>(tag[cursor]))) ++cursor;
    if (cursor >= tag.size()) return std::string();
    if (tag[cursor] == '"' || tag[cursor] == '\'') {
      const char quote = tag[cursor];
      const std::size_t end = tag.find(quote, cursor + 1);
      return std::string(tag.substr(
          cursor + 1, end == std::string_view::npos ? std::string_view::npos : end - cursor - 1));
    }
    std::size_t end = cursor;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) &&
           tag[end] != '>') {
      ++end;
    }
    return std::string(tag.substr(cursor, end - cursor));
  }
  return std::nullopt;
}

// A script's src as an asset key: query and fragment dropped, relative names resolved against
// the page's folder.
std::string asset_key_of(std::string_view src, std::string_view page_path) {
  src = src.substr(0, std::min(src.find('?'), src.find('#')));
  std::string key;
  if (src.starts_with("/")) {
    key = std::string(src);
  } else {
    key = std::string(page_path.substr(0, page_path.rfind('/') + 1));
    while (src.starts_with("./")) src.remove_prefix(2);
    key += src;
  }
  return key;
}

struct page_scripts {
  std::vector<std::string> sources;  // asset keys, or the src as written when it is external
  bool has_inline = false;
};

bool is_external(std::string_view src) {
  return src.find("://") != std::string_view::npos || src.starts_with("//") ||
         src.starts_with("data:") || src.starts_with("blob:");
}

page_scripts read_scripts(std::string_view html, std::string_view page_path) {
  page_scripts found;
  const std::string lowered = lower(html);
  std::size_t at = 0;
  while ((at = lowered.find("<script", at)) != std::string::npos) {
    const std::size_t tag_end = lowered.find('>', at);
    if (tag_end == std::string::npos) {
      found.has_inline = true;  // an unterminated tag cannot be checked: refuse it
      break;
    }
    const std::string_view tag = html.substr(at, tag_end - at);
    const std::size_t close = lowered.find("</script", tag_end);
    const std::string_view body =
        html.substr(tag_end + 1, (close == std::string::npos ? html.size() : close) - tag_end - 1);
    if (const auto src = attribute(tag, "src")) {
      found.sources.push_back(is_external(*src) ? *src : asset_key_of(*src, page_path));
    } else if (std::any_of(body.begin(), body.end(),
                           [](unsigned char c) { return !std::isspace(c); })) {
      found.has_inline = true;
    }
    at = close == std::string::npos ? html.size() : close + 1;
  }
  return found;
}

fw::result<std::vector<std::uint8_t>> brotli_compress(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
  std::size_t size = out.size();
  if (out.empty() ||
      !BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), bytes.data(), &size, out.data())) {
    return fw::error{"Brotli compression failed"};
  }
  out.resize(size);
  return out;
}

// The bytes as a C++ string literal split over lines; three-digit octal escapes cannot swallow
// a following digit, so every byte is unambiguous.
void append_literal(std::string& source, const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t line_budget = 96;
  std::string line = "    \"";
  for (const std::uint8_t byte : bytes) {
    if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\' && byte != '?') {
      line += static_cast<char>(byte);
    } else {
      line += '\\';
      line += static_cast<char>('0' + ((byte >> 6) & 7));
      line += static_cast<char>('0' + ((byte >> 3) & 7));
      line += static_cast<char>('0' + (byte & 7));
    }
    if (line.size() >= line_budget) {
      source += line + "\"\n";
      line = "    \"";
    }
  }
  source += line + "\"";
}

std::string cpp_literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string script_digest(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

fw::result<scanned_dist> scan_dist(const fs::path& dist) {
  if (sodium_init() < 0) return fw::error{"libsodium could not be initialised"};
  std::error_code failure;
  if (!fs::is_directory(dist, failure)) {
    return fw::error{"the web build folder " + dist.string() + " does not exist"};
  }

  scanned_dist scanned;
  fs::recursive_directory_iterator walk(dist, fs::directory_options::follow_directory_symlink,
                                        failure);
  for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure)) {
    if (!walk->is_regular_file()) continue;
    auto bytes = read_bytes(walk->path());
    if (!bytes) return bytes.failure();
    scanned.files.push_back(
        {"/" + fs::relative(walk->path(), dist).generic_string(), std::move(bytes.value())});
  }
  if (failure) return fw::error{"cannot list " + dist.string() + ": " + failure.message()};
  std::sort(scanned.files.begin(), scanned.files.end(),
            [](const dist_file& a, const dist_file& b) { return a.path < b.path; });

  const auto index = std::find_if(scanned.files.begin(), scanned.files.end(),
                                  [](const dist_file& f) { return f.path == "/index.html"; });
  if (index == scanned.files.end()) return fw::error{"the web build has no /index.html"};

  std::vector<const dist_file*> modules;
  for (const auto& file : scanned.files) {
    if (is_script_module(file.path)) modules.push_back(&file);
  }
  if (modules.size() != 2) {
    return fw::error{
        "the web build must hold exactly two script modules (main and lazily "
        "loaded), found " +
        std::to_string(modules.size())};
  }

  std::vector<std::string> index_sources;
  for (const auto& file : scanned.files) {
    if (!is_html(file.path)) continue;
    const std::string_view html(reinterpret_cast<const char*>(file.bytes.data()),
                                file.bytes.size());
    page_scripts scripts = read_scripts(html, file.path);
    if (scripts.has_inline) {
      return fw::error{file.path +
                       " has an inline script, which the content security policy "
                       "would block"};
    }
    for (const auto& src : scripts.sources) {
      const bool known = std::any_of(modules.begin(), modules.end(),
                                     [&](const dist_file* m) { return m->path == src; });
      if (!known) return fw::error{file.path + " loads a script that is not in the build: " + src};
    }
    if (file.path == "/index.html") index_sources = std::move(scripts.sources);
    scanned.page_script_hashes[file.path] = {};
  }

  std::sort(index_sources.begin(), index_sources.end());
  index_sources.erase(std::unique(index_sources.begin(), index_sources.end()), index_sources.end());
  if (index_sources.size() != 1) {
    return fw::error{"/index.html must load exactly one of the two script modules, it loads " +
                     std::to_string(index_sources.size())};
  }
  if (modules[1]->path == index_sources.front()) std::swap(modules[0], modules[1]);
  for (const dist_file* module : modules) {
    scanned.global_script_hashes.push_back(script_digest(module->bytes));
  }
  return scanned;
}

fw::result<std::string> render_source(const scanned_dist& dist) {
  std::string source =
      "// Generated by velunta_asset_embedder from the built web interface; do not edit.\n"
      "#include \"velunta/embedded_assets.h\"\n\n"
      "#include <array>\n#include <cstdint>\n\n"
      "namespace {\n\n";
  for (std::size_t i = 0; i < dist.files.size(); ++i) {
    auto compressed = brotli_compress(dist.files[i].bytes);
    if (!compressed) return fw::error{dist.files[i].path + ": " + compressed.failure().text};
    source += "// " + dist.files[i].path + ", " + std::to_string(dist.files[i].bytes.size()) +
              " bytes\nconstexpr char asset_" + std::to_string(i) + "[] =\n";
    append_literal(source, compressed.value());
    source += ";\n\n";
  }
  source +=
      "std::span<const std::uint8_t> bytes_of(const char* literal, std::size_t size) {\n"
      "  return {reinterpret_cast<const std::uint8_t*>(literal), size - 1};\n}\n\n"
      "}  // namespace\n\n"
      "fw::embedded_assets velunta_embedded_assets() {\n"
      "  static const std::array<fw::embedded_asset, " +
      std::to_string(dist.files.size()) + "> table{{\n";
  for (std::size_t i = 0; i < dist.files.size(); ++i) {
    const std::string name = "asset_" + std::to_string(i);
    source += "      {" + cpp_literal(dist.files[i].path) + ", bytes_of(" + name + ", sizeof " +
              name + ")},\n";
  }
  source += "  }};\n  fw::embedded_assets assets;\n  assets.table = table;\n";
  for (const auto& hash : dist.global_script_hashes) {
    source += "  assets.global_script_hashes.push_back(" + cpp_literal(hash) + ");\n";
  }
  for (const auto& [page, hashes] : dist.page_script_hashes) {
    source += "  assets.page_script_hashes[" + cpp_literal(page) + "] = {";
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      source += (i ? ", " : "");
      source += cpp_literal(hashes[i]);
    }
    source += "};\n";
  }
  source += "  return assets;\n}\n";
  return source;
}

}  // namespace velunta::tools
