#pragma once
// The DataMatrix symbol of the certificate barcode: extended channel
// interpretation 22 (the text travels as Windows-1251), automatic encodation
// and automatic symbol size. The window draws the module matrix; support
// tools write it as a PNG picture.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace lx {

// The light margin around the symbol, in modules, that a reader needs to find
// it. DataMatrix asks for one; two leaves room for printing spread.
inline constexpr int kBarcodeQuietZone = 2;

// The modules of one symbol, without the quiet zone.
struct BarcodeMatrix
{
    int width = 0;                     // modules
    int height = 0;                    // modules
    std::vector<std::uint8_t> modules; // row by row, 1 = dark

    bool dark(int x, int y) const
    {
        return modules[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] != 0;
    }
    bool empty() const { return width == 0 || height == 0; }
};

// Encodes UTF-8 text; characters that Windows-1251 lacks become "?".
// Throws lx::Error when the text does not fit into a symbol.
BarcodeMatrix EncodeBarcode(std::string_view utf8Text);

// Writes the symbol of the text as a PNG file, moduleSize pixels per module,
// with the quiet zone. Throws lx::Error on failure.
void WriteBarcodePng(std::string_view utf8Text, const std::filesystem::path &file,
                     int moduleSize = 4);

} // namespace lx
