/*
 * Generates the same full-size classifier on every run and can pour it straight into the address
 * database. generateKladr streams one file's records through a sink. It writes the regions file in
 * nested loops of its own. It derives the streets and the houses files from forEachPlace, the list
 * of places that have streets. The TKladrSize totals are closed formulas that match those loops.
 * fillAddressDatabase runs the three passes in file order, regions, streets and then houses, in
 * one transaction. It sends each record to the prepared insert of its table and commits retaining
 * every 100 000 rows.
 */
#include "bench/address/kladr_generator.h"

#include <array>
#include <cstdio>
#include <memory>

namespace lx::bench {

namespace {

// Zero-pads value to width, so digits(7, 3) gives "007". A value with more digits than width is
// printed whole.
std::string digits(int value, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Region numbers from 01 up, skipping 77, which the large city takes.
int regionNumber(int i, const TKladrSize &size)
{
    (void)size;
    // i = 75 gives 76 and i = 76 gives 78. With the default 85 regions the codes run 01–76 and
    // 78–86 and never take the large city's 77.
    const int n = i + 1;
    return n >= 77 ? n + 1 : n;
}

// Names from a small stock of stems, so that lists sort as real ones do.
const std::array<const char *, 16> kStems = {"Берёзовая",  "Садовая",   "Лесная",   "Центральная",
                                             "Молодёжная", "Школьная",  "Новая",    "Полевая",
                                             "Заречная",   "Советская", "Речная",   "Луговая",
                                             "Зелёная",    "Мира",      "Северная", "Солнечная"};

std::string name(int seed, int n)
{
    // The stem cycles with seed and the number keeps names apart: name(2, 5) gives "Лесная 5".
    return std::string(kStems[seed % kStems.size()]) + " " + std::to_string(n);
}

std::string postcode(int a, int b)
{
    // For example postcode(5, 12) gives "105012". The modulo keeps the result within six digits.
    return digits((100000 + a * 1000 + b) % 1000000, 6);
}

struct Emitter
{
    // Holds references only, so an Emitter must not outlive the generateKladr call that made it.
    const TKladrSize &size;
    const std::function<void(const TKladrRecord &)> &sink;

    void object(const std::string &reg, int rai, int tow, int nas, const std::string &n,
                const char *socr, const std::string &index)
    {
        // The 13-character code ends in "00". GNINMB is the region followed by the district's last
        // two digits: region "05" and district 3 give "0503".
        sink({reg + digits(rai, 3) + digits(tow, 3) + digits(nas, 3) + "00", n, socr, index,
              reg + digits(rai % 100, 2)});
    }
};

// Every place that has streets: (region, district, city, settlement, street count).
template <class F> void forEachPlace(const TKladrSize &s, F &&f)
{
    // The large city comes first with all of region 77's own streets. Districts have no streets of
    // their own; only their settlements do. Both the streets and the houses pass walk this same
    // order.
    f(std::string(kLargeCityRegion), 0, 0, 0, s.largeCityStreets);
    for (int r = 0; r < s.regions; ++r) {
        const std::string reg = digits(regionNumber(r, s), 2);
        for (int c = 1; c <= s.citiesPerRegion; ++c)
            f(reg, 0, c, 0, s.streetsPerCity);
        for (int d = 1; d <= s.districtsPerRegion; ++d)
            for (int n = 1; n <= s.settlementsPerDistrict; ++n)
                f(reg, d, 0, n, s.streetsPerSettlement);
    }
}

} // namespace

std::int64_t TKladrSize::objects() const
{
    // With the defaults a region has 1 + 21 + 13 + 21×117 = 2492 objects, and 1 + 85×2492 = 211
    // 821 with the large city.
    const std::int64_t perRegion = 1 + districtsPerRegion + citiesPerRegion +
                                   std::int64_t(districtsPerRegion) * settlementsPerDistrict;
    return 1 + regions * perRegion;
}

std::int64_t TKladrSize::streets() const
{
    // With the defaults: 5000 + 85×(13×322 + 21×117×3) = 5000 + 85×11 557 = 987 345, one per
    // street step of forEachPlace.
    return largeCityStreets +
           std::int64_t(regions) *
               (std::int64_t(citiesPerRegion) * streetsPerCity +
                std::int64_t(districtsPerRegion) * settlementsPerDistrict * streetsPerSettlement);
}

std::int64_t TKladrSize::houses() const
{
    // With the defaults: 5000×27 + 982 345×2 = 2 099 690 house rows.
    return std::int64_t(largeCityStreets) * housesPerLargeCityStreet +
           (streets() - largeCityStreets) * housesPerStreet;
}

void generateKladr(const TKladrSize &size, KladrFile file,
                   const std::function<void(const TKladrRecord &)> &sink)
{
    // The regions file order is the large city, then for each region its own object, its cities,
    // and each district followed by its settlements.
    if (file == KladrFile::Regions) {
        Emitter e{size, sink};
        e.object(kLargeCityRegion, 0, 0, 0, "Столица", "г", "101000");
        for (int r = 0; r < size.regions; ++r) {
            const int number = regionNumber(r, size);
            const std::string reg = digits(number, 2);
            e.object(reg, 0, 0, 0, "Область " + std::to_string(number), "обл", "");
            for (int c = 1; c <= size.citiesPerRegion; ++c)
                e.object(reg, 0, c, 0, name(c, number * 100 + c), "г", postcode(number, c));
            for (int d = 1; d <= size.districtsPerRegion; ++d) {
                e.object(reg, d, 0, 0, name(d + 3, d) + " район", "р-н", "");
                for (int n = 1; n <= size.settlementsPerDistrict; ++n)
                    e.object(reg, d, 0, n, name(n + d, n), n % 3 ? "д" : "с",
                             n % 4 ? postcode(number, 500 + d) : "");
            }
        }
        return;
    }
    // Streets and houses walk the same places. The streets pass emits one record per street and
    // skips the house loop.
    forEachPlace(size, [&](const std::string &reg, int rai, int tow, int nas, int streets) {
        const std::string place = reg + digits(rai, 3) + digits(tow, 3) + digits(nas, 3);
        const bool large = reg == kLargeCityRegion && rai == 0 && tow == 0 && nas == 0;
        for (int u = 1; u <= streets; ++u) {
            const std::string street = place + digits(u, 4);
            // The second part, (u×7 + tow + nas) % 1000, stays below 1000, so it never overflows
            // into the region's digits of the postcode.
            const std::string index = postcode(std::stoi(reg), (u * 7 + tow + nas) % 1000);
            if (file == KladrFile::Streets) {
                // Every fifth street is "пер" and the rest "ул". Only odd-numbered streets carry a
                // postcode, and GNINMB is the region followed by "01".
                sink({street + "00", name(u, u), u % 5 ? "ул" : "пер", u % 2 ? index : "",
                      reg + "01"});
                continue;
            }
            const int rows = large ? size.housesPerLargeCityStreet : size.housesPerStreet;
            // h = 1 gives "2,3к1,2/1" and h = 3 gives the range "Н(61-79)". Every third house row
            // is a range.
            for (int h = 1; h <= rows; ++h) {
                // House lists as the classifier writes them: numbers and ranges.
                const std::string names = h % 3 == 0 ? "Н(" + std::to_string(h * 20 + 1) + "-" +
                                                           std::to_string(h * 20 + 19) + ")"
                                                     : std::to_string(h * 2) + "," +
                                                           std::to_string(h * 2 + 1) + "к1," +
                                                           std::to_string(h * 2) + "/1";
                // The 19-character code is the street's 15 digits without the trailing "00",
                // followed by the 4-digit house number.
                sink({street + digits(h, 4), names, "ДОМ", postcode(std::stoi(reg), h), ""});
            }
        }
    });
}

void fillAddressDatabase(fb::Database &db, const TKladrSize &size,
                         const std::function<void(std::int64_t)> &progress)
{
    // A single transaction carries the whole load, with commits retaining it every 100 000 rows.
    fb::Transaction tr(db);
    tr.start();
    // Slots 0–3 insert into ADDR1–ADDR4 by level, slot 4 into ADDR5 (streets) and slot 5 into
    // ADDR6 (houses). VER is a literal 0 and ADDR6 has no VER.
    std::array<std::unique_ptr<fb::Statement>, 6> insert;
    for (int t = 0; t < 4; ++t)
        insert[t] = std::make_unique<fb::Statement>(
            tr, "insert into ADDR" + std::to_string(t + 1) +
                    " (KODREG, KODRAI, KODTOW, KODNAS, VER, NAME, SOCR, PINDEX, GNI) values "
                    "(:REG, :RAI, :TOW, :NAS, 0, :NAME, :SOCR, :PINDEX, :GNI)");
    insert[4] = std::make_unique<fb::Statement>(
        tr, "insert into ADDR5 (KODREG, KODRAI, KODTOW, KODNAS, KODULI, VER, NAME, SOCR, PINDEX, "
            "GNI) values (:REG, :RAI, :TOW, :NAS, :ULI, 0, :NAME, :SOCR, :PINDEX, :GNI)");
    insert[5] = std::make_unique<fb::Statement>(
        tr,
        "insert into ADDR6 (KODREG, KODRAI, KODTOW, KODNAS, KODULI, KODDOM, NAME, SOCR, "
        "PINDEX, GNI) values (:REG, :RAI, :TOW, :NAS, :ULI, :DOM, :NAME, :SOCR, :PINDEX, :GNI)");
    std::int64_t written = 0;
    auto write = [&](fb::Statement &st, const TKladrRecord &r, bool street, bool house) {
        // The code's fixed offsets are region 0–1, district 2–4, city 5–7, settlement 8–10, street
        // 11–14 and house 15–18. A street's trailing "00" is not stored.
        st.setText("REG", r.code.substr(0, 2));
        st.setText("RAI", r.code.substr(2, 3));
        st.setText("TOW", r.code.substr(5, 3));
        st.setText("NAS", r.code.substr(8, 3));
        if (street || house)
            st.setText("ULI", r.code.substr(11, 4));
        if (house)
            st.setText("DOM", r.code.substr(15, 4));
        st.setText("NAME", r.name);
        st.setText("SOCR", r.socr);
        st.setText("PINDEX", r.index);
        st.setText("GNI", r.gninmb);
        st.execute();
        // progress sees 100000, 200000 and so on. The call after the final commit reports the
        // exact total.
        if (++written % 100000 == 0) {
            tr.commitRetaining();
            if (progress)
                progress(written);
        }
    };
    generateKladr(size, KladrFile::Regions, [&](const TKladrRecord &r) {
        // The level by the trailing zeros of the 11 code digits, as the import reads it.
        const std::string c = r.code.substr(0, 11);
        // "77000000000" is level 1, "05003000000" level 2, "05000001000" level 3 and "05003000007"
        // level 4.
        const int level = c.substr(2) == "000000000" ? 1
                          : c.substr(5) == "000000"  ? 2
                          : c.substr(8) == "000"     ? 3
                                                     : 4;
        write(*insert[level - 1], r, false, false);
    });
    generateKladr(size, KladrFile::Streets,
                  [&](const TKladrRecord &r) { write(*insert[4], r, true, false); });
    generateKladr(size, KladrFile::Houses,
                  [&](const TKladrRecord &r) { write(*insert[5], r, false, true); });
    // All six prepared statements are released before the final commit.
    for (auto &st : insert)
        st.reset();
    tr.commit();
    if (progress)
        progress(written);
}

} // namespace lx::bench
