/*
 * Turns a request path into a complete answer from the Brotli-compressed files in the app context.
 * The path loses its query or fragment and is resolved to a table entry, which is decompressed in
 * full; its type then comes from its name or, failing that, its first bytes. HTML answers also get
 * a security policy, which outside development runs is extended with the script hashes for that
 * page. Nothing is cached, so each request decompresses again, and failures travel back as error
 * results.
 */
#include "asset_serving.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <optional>

namespace fw {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Binary search, so the table must be sorted by path in byte order; an unsorted one could make
// existing files look absent. lower_bound stops at the first path not less than the key, which may
// be a different file, hence the equality test.
const embedded_asset* find_asset(const embedded_assets& assets, std::string_view path) {
  const auto found = std::lower_bound(
      assets.table.begin(), assets.table.end(), path,
      [](const embedded_asset& asset, std::string_view key) { return asset.path < key; });
  return found != assets.table.end() && found->path == path ? &*found : nullptr;
}

const embedded_asset* resolve(const embedded_assets& assets, std::string_view path) {
  if (path.empty() || path == "/") path = "/index.html";
  if (const auto* exact = find_asset(assets, path)) return exact;
  if (const auto* page = find_asset(assets, std::string(path) + ".html")) return page;
  if (const auto* folder = find_asset(assets, std::string(path) + "/index.html")) return folder;
  // Any unmatched path ends here, so a missing "/logo.png" gets the HTML page rather than an
  // error. Null comes back only when the table lacks this page.
  return find_asset(assets, "/index.html");
}

result<std::string> decompress(const embedded_asset& asset) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return error{"cannot create a Brotli decoder"};
  std::string body;
  std::array<std::uint8_t, 64 * 1024> chunk{};
  std::size_t available_in = asset.brotli.size();
  const std::uint8_t* next_in = asset.brotli.data();
  while (true) {
    // The same buffer is refilled each round and only its written part is appended: a 70000-byte
    // body arrives as 65536 bytes and then 4464.
    std::size_t available_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    const auto state = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                     &available_out, &next_out, nullptr);
    body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (state == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0) break;  // trailing bytes: not one clean stream
      return body;
    }
    if (state == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    break;  // an error, or the stream ends early
  }
  return error{"the embedded file " + std::string(asset.path) + " is not valid Brotli data"};
}

std::optional<std::string_view> mime_type_of_name(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> by_extension[] = {
      {".html", "text/html"},        {".htm", "text/html"},
      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},          {".json", "application/json"},
      {".map", "application/json"},  {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},     {".png", "image/png"},
      {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},         {".webp", "image/webp"},
      {".avif", "image/avif"},       {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},      {".woff", "font/woff"},
      {".ttf", "font/ttf"},          {".otf", "font/otf"},
      {".mp3", "audio/mpeg"},        {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},         {".m4a", "audio/mp4"},
      {".mp4", "video/mp4"},         {".webm", "video/webm"},
      {".wasm", "application/wasm"}, {".txt", "text/plain"},
  };
  // Only the last path segment counts, so a dot in a folder name is ignored. Without a slash,
  // rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  std::string name(path.substr(path.rfind('/') + 1));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [extension, type] : by_extension) {
    if (ends_with(name, extension)) return type;
  }
  return std::nullopt;
}

std::string_view mime_type_of_content(std::string_view content) {
  std::string head(content.substr(0, 256));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Skips leading blanks and the bytes of a UTF-8 byte order mark. When nothing else is left,
  // find_first_not_of gives npos, and the clamp to the size keeps substr from throwing.
  const std::string_view text = std::string_view(head).substr(
      std::min(head.find_first_not_of(" \t\r\n\xef\xbb\xbf"), head.size()));
  // Binary signatures are compared with the raw content, since lower-casing has altered the
  // letters in `head`.
  if (content.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (content.starts_with("wOF2")) return "font/woff2";
  if (content.starts_with("wOFF")) return "font/woff";
  if (content.starts_with("GIF8")) return "image/gif";
  if (content.starts_with("\xff\xd8\xff")) return "image/jpeg";
  if (text.starts_with("<!doctype html") || text.starts_with("<html")) return "text/html";
  if (text.starts_with("<svg") ||
      (text.starts_with("<?xml") && text.find("<svg") != std::string_view::npos)) {
    return "image/svg+xml";
  }
  if (text.starts_with("{") || text.starts_with("[")) return "application/json";
  return "application/octet-stream";
}

}  // namespace

std::string mime_type_of(std::string_view path, std::string_view content) {
  if (const auto by_name = mime_type_of_name(path)) return std::string(*by_name);
  return std::string(mime_type_of_content(content));
}

std::string policy_with_script_sources(std::string_view policy,
                                       const std::vector<std::string>& sources) {
  std::string out;
  bool first = true;
  while (true) {
    const std::size_t end = policy.find(';');
    std::string_view directive = policy.substr(0, end);
    // An empty or blank directive, as after a closing ';', gives npos here; the clamp turns it
    // into an empty name.
    const std::size_t name_start = std::min(directive.find_first_not_of(' '), directive.size());
    const std::string_view trimmed = directive.substr(name_start);
    if (!first) out += ';';
    out += directive;
    const std::string_view name = trimmed.substr(0, trimmed.find(' '));
    // The whole name must match, so "script-src-elem" is left alone. With the source 'sha256-x',
    // "default-src 'self'; script-src 'self'" becomes "default-src 'self'; script-src 'self'
    // 'sha256-x'".
    if (name == "script-src") {
      for (const auto& source : sources) out += " " + source;
    }
    first = false;
    if (end == std::string_view::npos) break;
    policy.remove_prefix(end + 1);
  }
  return out;
}

result<asset_response> serve_asset(const app_context& context, std::string_view request_path) {
  const std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));
  const embedded_asset* asset = resolve(context.assets, path);
  if (asset == nullptr) return error{"the embedded web interface has no /index.html"};

  auto body = decompress(*asset);
  if (!body) return body.failure();

  asset_response response;
  // Uses the path of the entry found, not the requested one: "/about" served from "/about.html" is
  // typed as HTML by its name.
  response.mime_type = mime_type_of(asset->path, body.value());
  if (response.mime_type == "text/html") {
    // The development policy already allows inline scripts; a hash beside 'unsafe-inline'
    // would switch that allowance off, so it goes out as written.
    if (context.development_run) {
      response.headers.emplace_back("Content-Security-Policy", context.development_security_policy);
    } else {
      // A copy, so that one page's hashes are not added to the list shared by all pages.
      std::vector<std::string> sources = context.assets.global_script_hashes;
      if (const auto page = context.assets.page_script_hashes.find(std::string(asset->path));
          page != context.assets.page_script_hashes.end()) {
        sources.insert(sources.end(), page->second.begin(), page->second.end());
      }
      response.headers.emplace_back(
          "Content-Security-Policy",
          policy_with_script_sources(context.content_security_policy, sources));
    }
  }
  response.body = std::move(body.value());
  return response;
}

}  // namespace fw
