// The picture-header reader on whole, cut, damaged and foreign files: the size it reads is what
// guards the decoder, and "whole" is what lets a download into the cache.
#include "engine/picture_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/files.h"

namespace engine {
namespace {

// Runs one table of picture byte strings through ReadPictureHeader and IsWholePicture and compares
// both answers with the expected ones. The rows start from sample files read from disk, then cut,
// patched or extended in memory. The two answers are checked separately, since a truncated picture
// can still report its size while not being whole.
std::string Picture(const std::string& name) {
    return files::ReadFile(std::string(VOLLEY_TEST_DATA) + "/pictures/" + name).value_or("");
}

// Takes the bytes by value, so the caller's sample stays intact and calls can be nested to patch
// several bytes. An offset past the end throws instead of writing.
std::string Changed(std::string bytes, size_t at, char to) {
    bytes.at(at) = to;
    return bytes;
}

TEST(PictureHeader, SizeComesFromTheHeaderAndWholeFromTheFormat) {
    const std::string png = Picture("small.png"), jpeg = Picture("small.jpg");
    // An unreadable sample arrives here as an empty string; stopping now keeps the size arithmetic
    // in the table from wrapping below zero.
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    // Offset of the baseline frame header marker. Two length bytes and one precision byte follow
    // it, so the height sits at sof + 5 and sof + 6, high byte first.
    const size_t sof = jpeg.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    const struct {
        const char* what;
        std::string bytes;
        std::optional<PictureFormat> format;  // nullopt: no header
        // Not compared when format is nullopt.
        int width, height;
        bool whole;
    } cases[] = {
        {"png", png, PictureFormat::Png, 6, 4, true},
        {"jpeg", jpeg, PictureFormat::Jpeg, 6, 4, true},
        {"png bomb", Picture("bomb_12000.png"), PictureFormat::Png, 12000, 12000, true},
        {"png cut in its data", png.substr(0, png.size() - 20), PictureFormat::Png, 6, 4, false},
        {"png without IEND", png.substr(0, png.size() - 12), PictureFormat::Png, 6, 4, false},
        {"png with a damaged byte", Changed(png, png.size() - 20, '\x55'), PictureFormat::Png, 6, 4,
         false},
        {"png with trailing bytes", png + "junk", PictureFormat::Png, 6, 4, true},
        {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2), PictureFormat::Jpeg, 6, 4,
         false},
        {"jpeg cut in its scan", jpeg.substr(0, jpeg.size() - 40), PictureFormat::Jpeg, 6, 4,
         false},
        {"jpeg cut before its frame header", jpeg.substr(0, sof + 4), std::nullopt, 0, 0, false},
        {"jpeg of height 0", Changed(Changed(jpeg, sof + 5, 0), sof + 6, 0), std::nullopt, 0, 0,
         false},
        {"png cut in IHDR", png.substr(0, 20), std::nullopt, 0, 0, false},
        {"png of width 0", Changed(png, 19, 0), std::nullopt, 0, 0, false},
        {"png whose first chunk is not IHDR", Changed(png, 12, 'X'), std::nullopt, 0, 0, false},
        {"gif", "GIF89a\x06\x00\x04\x00", std::nullopt, 0, 0, false},
        {"text", "<html>not found</html>", std::nullopt, 0, 0, false},
        {"empty", "", std::nullopt, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = ReadPictureHeader(c.bytes);
        // Must be an ASSERT: past it, a present header guarantees that c.format can be
        // dereferenced.
        ASSERT_EQ(header.has_value(), c.format.has_value());
        if (header) {
            EXPECT_EQ(header->format, *c.format);
            EXPECT_EQ(header->width, c.width);
            EXPECT_EQ(header->height, c.height);
        }
        // Outside the if, so bytes without a readable header must also be reported as not whole.
        EXPECT_EQ(IsWholePicture(c.bytes), c.whole);
    }
}

}  // namespace
}  // namespace engine
