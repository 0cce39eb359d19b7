#include "certificates/barcode_symbol.h"

#include "common/errors.h"
#include "encoding/encoding.h"

#include <zint.h>

#include <memory>
#include <string>

namespace lx {

namespace {

constexpr int kEciWindows1251 = 22;

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

SymbolPtr makeSymbol()
{
    SymbolPtr s(ZBarcode_Create());
    if (!s)
        throw Error("Не удалось создать штрих-код");
    s->symbology = BARCODE_DATAMATRIX;
    // The text is converted here, so zint takes the bytes as they are and
    // only announces their code page.
    s->input_mode = DATA_MODE;
    s->eci = kEciWindows1251;
    s->option_2 = 0; // automatic size
    return s;
}

void check(int rc, const zint_symbol &s)
{
    if (rc >= ZINT_ERROR)
        throw Error(std::string("Ошибка штрих-кода: ") + s.errtxt);
}

void encode(zint_symbol &s, std::string_view utf8Text)
{
    const std::string bytes = enc::utf8ToCp1251(utf8Text);
    check(ZBarcode_Encode(&s, reinterpret_cast<const unsigned char *>(bytes.data()),
                          static_cast<int>(bytes.size())),
          s);
}

} // namespace

BarcodeMatrix EncodeBarcode(std::string_view utf8Text)
{
    SymbolPtr s = makeSymbol();
    encode(*s, utf8Text);
    // Half scale draws one pixel per module; the bitmap is then the matrix.
    s->scale = 0.5f;
    check(ZBarcode_Buffer(s.get(), 0), *s);

    BarcodeMatrix m;
    m.width = s->width;
    m.height = s->rows;
    if (m.width <= 0 || m.height <= 0 || s->bitmap_width % m.width != 0 ||
        s->bitmap_height % m.height != 0)
        throw Error("Ошибка штрих-кода: неожиданный размер символа");
    const int px = s->bitmap_width / m.width;
    const int py = s->bitmap_height / m.height;
    m.modules.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            // Sample the middle of the module; the bitmap is RGB, dark is black.
            const std::size_t i = (static_cast<std::size_t>(y * py + py / 2) *
                                       static_cast<std::size_t>(s->bitmap_width) +
                                   static_cast<std::size_t>(x * px + px / 2)) *
                                  3;
            m.modules[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) +
                      static_cast<std::size_t>(x)] = s->bitmap[i] < 128 ? 1 : 0;
        }
    }
    return m;
}

void WriteBarcodePng(std::string_view utf8Text, const std::filesystem::path &file, int moduleSize)
{
    if (moduleSize < 1)
        moduleSize = 1;
    SymbolPtr s = makeSymbol();
    // zint picks the format by the extension: write a ".png" beside the
    // target and rename it, so any name works and no half-written file stays.
    const std::filesystem::path tmp = file.string() + ".part.png";
    const std::string out = tmp.string();
    if (out.size() >= sizeof(s->outfile))
        throw Error("Слишком длинное имя файла: " + file.string());
    out.copy(s->outfile, out.size());
    s->outfile[out.size()] = '\0';
    s->scale = static_cast<float>(moduleSize) / 2.0f; // zint draws 2 pixels per module at scale 1
    s->whitespace_width = kBarcodeQuietZone;
    s->whitespace_height = kBarcodeQuietZone;
    encode(*s, utf8Text);
    std::error_code ec;
    const int rc = ZBarcode_Print(s.get(), 0);
    if (rc >= ZINT_ERROR) {
        std::filesystem::remove(tmp, ec);
        check(rc, *s);
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw Error("Не удалось записать файл " + file.string());
    }
}

} // namespace lx
