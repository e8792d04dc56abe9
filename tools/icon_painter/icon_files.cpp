/*
 * Serialises square RGBA images into PNG, .ico and .icns byte streams held in memory. Both icon
 * containers run each image through the PNG encoder and wrap the result in their own headers, so
 * an image whose pixel count does not match its size fails there too. Small helpers append
 * integers and text to a growing buffer; PNG and .icns store integers big-endian, .ico
 * little-endian. The first failure is returned to the caller and the partly built output is
 * dropped.
 */
#include "icon_files.h"

#include <zlib.h>

#include <array>
#include <string>
#include <string_view>

namespace velunta::tools {
namespace {

void put_u32_be(bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_u16_le(bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32_le(bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_text(bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// The length field counts the data alone, while the CRC covers type and data but not the length.
// An empty chunk such as IEND therefore has length 0 and a CRC over its four type letters.
void put_png_chunk(bytes& out, std::string_view type, const bytes& data) {
  put_u32_be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  put_text(out, type);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  put_u32_be(out, static_cast<std::uint32_t>(crc));
}

// The PNG "Paeth" predictor, which suits smooth gradients best.
std::uint8_t paeth(int left, int up, int up_left) {
  // With left 100, up 120 and up_left 110 the estimate is 110, the distances are 10, 10 and 0, and
  // up_left wins.
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  // Ties go to left, then up, then up_left. A decoder repeats this choice, so another order would
  // corrupt the picture.
  if (to_left <= to_up && to_left <= to_up_left) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(to_up <= to_up_left ? up : up_left);
}

fw::result<std::string_view> icns_type(int size) {
  switch (size) {
    case 16:
      return std::string_view("icp4");
    case 32:
      return std::string_view("icp5");
    case 64:
      return std::string_view("icp6");
    case 128:
      return std::string_view("ic07");
    case 256:
      return std::string_view("ic08");
    case 512:
      return std::string_view("ic09");
    case 1024:
      return std::string_view("ic10");
    default:
      return fw::error{"no .icns type for " + std::to_string(size) + " pixels"};
  }
}

}  // namespace

fw::result<bytes> encode_png(const rgba_image& image) {
  const std::size_t stride = static_cast<std::size_t>(image.size) * 4;
  if (image.size <= 0 || image.pixels.size() != stride * image.size) {
    return fw::error{"the image's pixels do not match its size"};
  }
  bytes filtered;
  filtered.reserve((stride + 1) * image.size);
  for (int row = 0; row < image.size; ++row) {
    filtered.push_back(4);  // Paeth
    const std::uint8_t* line = &image.pixels[row * stride];
    // Prediction reads the original pixels, not the filtered bytes, because a decoder has already
    // restored those neighbours when it needs them. Neighbours outside the image count as 0.
    const std::uint8_t* above = row > 0 ? line - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      const int left = i >= 4 ? line[i - 4] : 0;
      const int up = above ? above[i] : 0;
      const int up_left = above && i >= 4 ? above[i - 4] : 0;
      // The difference wraps modulo 256: 10 predicted as 250 gives -240, stored as 16, and a
      // decoder gets back 250 + 16 = 266, which wraps to 10.
      filtered.push_back(static_cast<std::uint8_t>(line[i] - paeth(left, up, up_left)));
    }
  }
  // Holds the buffer's capacity going into compress2 and the real compressed length coming out,
  // hence the resize afterwards.
  uLongf packed_size = compressBound(static_cast<uLong>(filtered.size()));
  bytes packed(packed_size);
  if (compress2(packed.data(), &packed_size, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return fw::error{"zlib compression failed"};
  }
  packed.resize(packed_size);

  bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  bytes header;
  put_u32_be(header, static_cast<std::uint32_t>(image.size));
  put_u32_be(header, static_cast<std::uint32_t>(image.size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
  put_png_chunk(png, "IHDR", header);
  put_png_chunk(png, "IDAT", packed);
  put_png_chunk(png, "IEND", {});
  return png;
}

fw::result<bytes> encode_ico(const std::vector<rgba_image>& images) {
  bytes ico;
  put_u16_le(ico, 0);  // reserved
  put_u16_le(ico, 1);  // icon
  put_u16_le(ico, static_cast<std::uint16_t>(images.size()));
  std::vector<bytes> encoded;
  for (const auto& image : images) {
    // Checked here because encode_png has no upper limit, and the one-byte side field below cannot
    // express more.
    if (image.size > 256) return fw::error{".ico images are at most 256 pixels wide"};
    auto png = encode_png(image);
    if (!png) return png.failure();
    encoded.push_back(std::move(png.value()));
  }
  // Image data starts after the 6-byte header and one 16-byte entry per image, so with two images
  // the first PNG sits at 38. All PNGs are encoded beforehand because each entry needs its length
  // and offset.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // 256 does not fit in a byte, and the format writes it as 0.
    const auto side = static_cast<std::uint8_t>(images[i].size == 256 ? 0 : images[i].size);
    ico.insert(ico.end(), {side, side, 0, 0});  // width, height, no palette, reserved
    put_u16_le(ico, 1);                         // colour planes
    put_u16_le(ico, 32);                        // bits per pixel
    put_u32_le(ico, static_cast<std::uint32_t>(encoded[i].size()));
    put_u32_le(ico, offset);
    offset += static_cast<std::uint32_t>(encoded[i].size());
  }
  for (const auto& png : encoded) ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

fw::result<bytes> encode_icns(const std::vector<rgba_image>& images) {
  bytes entries;
  for (const auto& image : images) {
    auto type = icns_type(image.size);
    if (!type) return type.failure();
    auto png = encode_png(image);
    if (!png) return png.failure();
    put_text(entries, type.value());
    // The stored length includes the entry's own 8 bytes of type and length; the file header below
    // counts itself the same way.
    put_u32_be(entries, static_cast<std::uint32_t>(png.value().size() + 8));
    entries.insert(entries.end(), png.value().begin(), png.value().end());
  }
  bytes icns;
  put_text(icns, "icns");
  put_u32_be(icns, static_cast<std::uint32_t>(entries.size() + 8));
  icns.insert(icns.end(), entries.begin(), entries.end());
  return icns;
}

}  // namespace velunta::tools
