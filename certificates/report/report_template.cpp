/*
 * Reads and writes the XML form of a report template. parseTemplate runs an anonymous Reader over
 * a QXmlStreamReader. Its read method checks the report root and its version, then hands each
 * child to readPage, readDataSet or readBand, and readBand goes on to readObject. Any bad value,
 * unknown element or XML error throws lx::Error naming the origin and the line reached.
 * templateXml writes the same elements back and leaves out many attributes whose value is the one
 * the reader falls back to when they are absent. The word arrays are shared by both directions and
 * map each enumeration to its file words by index.
 */
#include "certificates/report/report_template.h"

#include "common/errors.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <utility>

namespace lx::report {

double PageSetup::pageWidthMm() const
{
    // Width and height are kept as portrait paper, so landscape swaps them: 210×297 landscape
    // gives 297 wide and 210 high.
    return orientation == Orientation::Portrait ? widthMm : heightMm;
}

double PageSetup::pageHeightMm() const
{
    return orientation == Orientation::Portrait ? heightMm : widthMm;
}

const DataSetDef *ReportTemplate::findDataSet(const QString &name) const
{
    // The match ignores case, and the first data set in template order wins when two names differ
    // only in case.
    for (const DataSetDef &d : dataSets)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

ReportObject *ReportTemplate::findObject(const QString &name)
{
    // Unlike findDataSet, the match is case-sensitive. An empty name never matches, so unnamed
    // objects are never found, and the first match in band order is returned.
    for (Band &b : bands)
        for (ReportObject &o : b.objects)
            if (!o.name.isEmpty() && o.name == name)
                return &o;
    return nullptr;
}

const ReportObject *ReportTemplate::findObject(const QString &name) const
{
    // The cast only lets both overloads share one search; the caller gets the object back as
    // const.
    return const_cast<ReportTemplate *>(this)->findObject(name);
}

namespace {

// The words of the file for each enumeration, in enumeration order.
constexpr std::array kBandWords{"reporttitle", "pageheader", "groupheader", "masterdata",
                                "groupfooter", "summary",    "pagefooter"};
// A word's index is the enumerator's value, so reordering an enum or one of these arrays changes
// what existing files read as and write.
constexpr std::array kObjectWords{"text", "line", "frame", "image", "barcode"};
constexpr std::array kHAlignWords{"left", "center", "right"};
constexpr std::array kVAlignWords{"top", "center", "bottom"};
constexpr std::array kParamWords{"text", "integer", "date"};
constexpr std::array kOrientationWords{"portrait", "landscape"};

class Reader
{
public:
    // The origin is used only in error messages.
    Reader(const QByteArray &xml, QString origin) : m_xml(xml), m_origin(std::move(origin)) {}

    // lineNumber is where the stream reader has stopped, so the message points at the element
    // being read.
    [[noreturn]] void fail(const QString &what) const
    {
        throw lx::Error(QStringLiteral("Шаблон %1, строка %2: %3")
                            .arg(m_origin)
                            .arg(m_xml.lineNumber())
                            .arg(what)
                            .toStdString());
    }

    QString attr(const char *name) const
    {
        return m_xml.attributes().value(QLatin1String(name)).toString();
    }

    double number(const char *name, double fallback, double min, double max)
    {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || v < min || v > max)
            fail(QStringLiteral("неверное значение %1=\"%2\"").arg(QLatin1String(name), text));
        return v;
    }

    // Only "", "0", "false", "1" and "true" are accepted, and any other spelling such as "yes"
    // throws. fail never returns, so no value follows it.
    bool flag(const char *name)
    {
        const QString text = attr(name);
        if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"))
            return false;
        if (text == QLatin1String("1") || text == QLatin1String("true"))
            return true;
        fail(QStringLiteral("неверное значение %1=\"%2\"").arg(QLatin1String(name), text));
    }

    // The match is exact and case-sensitive, and the matched index is cast to E. For example,
    // halign="right" matches index 2, giving HAlign::Right. An absent attribute gives the
    // fallback.
    template <typename E, std::size_t N>
    E word(const char *name, const std::array<const char *, N> &words, E fallback)
    {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        for (std::size_t i = 0; i < N; ++i)
            if (text == QLatin1String(words[i]))
                return static_cast<E>(i);
        fail(QStringLiteral("неизвестное значение %1=\"%2\"").arg(QLatin1String(name), text));
    }

    ReportTemplate read()
    {
        ReportTemplate t;
        // nextElement skips the prolog and comments, and the first start element must be report.
        if (!nextElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("нет элемента report"));
        const QString version = attr("version");
        bool ok = false;
        // The version must be an integer from 1 up to kTemplateFormatVersion. While that constant
        // is 1, version="2" is refused as too new.
        t.formatVersion = version.toInt(&ok);
        if (!ok || t.formatVersion < 1)
            fail(QStringLiteral("нет версии формата"));
        if (t.formatVersion > kTemplateFormatVersion)
            fail(QStringLiteral("версия формата %1 новее, чем знает программа (%2)")
                     .arg(t.formatVersion)
                     .arg(kTemplateFormatVersion));
        t.title = attr("title");
        // Children may come in any order. A later page replaces an earlier one, while data sets
        // and bands are appended in file order, which becomes their order down the page.
        while (nextChild()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("page"))
                t.page = readPage();
            else if (name == QLatin1String("dataset"))
                t.dataSets.push_back(readDataSet());
            else if (name == QLatin1String("band"))
                t.bands.push_back(readBand());
            else
                fail(QStringLiteral("неизвестный элемент %1").arg(name.toString()));
        }
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return t;
    }

private:
    // Moves to the next start element; false at the end of the document.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
        }
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return false;
    }

    // The next child of the current element; false at its end.
    bool nextChild()
    {
        // readNextStartElement returns false at the current element's end tag, so each caller's
        // loop ends exactly at its own element.
        const bool more = m_xml.readNextStartElement();
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return more;
    }

    QString elementText()
    {
        // readElementText reads through the end tag. With its default mode, an element nested
        // inside the text is a stream error, and fail reports it.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return text;
    }

    // Only attributes are read, and skipCurrentElement passes over any content of page. Margins
    // may be negative, down to −100.
    PageSetup readPage()
    {
        PageSetup p;
        p.widthMm = number("width", p.widthMm, 10, 2000);
        p.heightMm = number("height", p.heightMm, 10, 2000);
        p.orientation = word("orientation", kOrientationWords, p.orientation);
        p.leftMm = number("left", p.leftMm, -100, 500);
        p.topMm = number("top", p.topMm, -100, 500);
        p.rightMm = number("right", p.rightMm, -100, 500);
        p.bottomMm = number("bottom", p.bottomMm, -100, 500);
        m_xml.skipCurrentElement();
        return p;
    }

    DataSetDef readDataSet()
    {
        DataSetDef d;
        d.name = attr("name");
        // An absent sql element leaves sql empty, which marks a data set the program supplies.
        if (d.name.isEmpty())
            fail(QStringLiteral("у набора данных нет имени"));
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("sql")) {
                // A second sql element replaces the first.
                d.sql = elementText();
            } else if (m_xml.name() == QLatin1String("param")) {
                ParameterDef p;
                p.name = attr("name");
                if (p.name.isEmpty())
                    fail(QStringLiteral("у параметра нет имени"));
                p.type = word("type", kParamWords, p.type);
                p.caption = attr("caption");
                d.parameters.push_back(std::move(p));
                // A param's content, if any, is skipped.
                m_xml.skipCurrentElement();
            } else {
                fail(QStringLiteral("неизвестный элемент %1").arg(m_xml.name().toString()));
            }
        }
        return d;
    }

    Band readBand()
    {
        Band b;
        // Checked before word(), so a band must state its kind even though Band defaults to
        // MasterData.
        if (attr("kind").isEmpty())
            fail(QStringLiteral("у полосы нет вида"));
        b.kind = word("kind", kBandWords, b.kind);
        b.name = attr("name");
        // A height of 0 is allowed.
        b.heightMm = number("height", b.heightMm, 0, 2000);
        b.dataSet = attr("dataset");
        b.groupExpression = attr("group");
        // These checks run after every attribute is read, so they test the final kind, data set
        // and group expression.
        if (b.kind == BandKind::MasterData && b.dataSet.isEmpty())
            fail(QStringLiteral("полоса данных без набора данных"));
        if (b.kind == BandKind::GroupHeader && b.groupExpression.isEmpty())
            fail(QStringLiteral("заголовок группы без выражения группы"));
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("object"))
                fail(QStringLiteral("неизвестный элемент %1").arg(m_xml.name().toString()));
            b.objects.push_back(readObject());
        }
        return b;
    }

    ReportObject readObject()
    {
        ReportObject o;
        o.kind = word("kind", kObjectWords, o.kind);
        o.name = attr("name");
        // x and y may be negative, down to −1000, while w and h may not.
        o.rectMm = QRectF(number("x", 0, -1000, 2000), number("y", 0, -1000, 2000),
                          number("w", 0, 0, 2000), number("h", 0, 0, 2000));
        o.format = attr("format");
        o.hAlign = word("halign", kHAlignWords, o.hAlign);
        o.vAlign = word("valign", kVAlignWords, o.vAlign);
        o.wordWrap = flag("wrap");
        o.cellWidthMm = number("cell", 0, 0, 100);
        // Without a font attribute the FontSpec default family stays.
        if (!attr("font").isEmpty())
            o.font.family = attr("font");
        o.font.sizePt = number("size", o.font.sizePt, 1, 200);
        o.font.bold = flag("bold");
        o.font.italic = flag("italic");
        // Letters may come in any order and may repeat, so "tb" sets top and bottom. Any other
        // character, a space included, throws.
        const QString frame = attr("frame");
        for (QChar c : frame) {
            switch (c.unicode()) {
            case 'l':
                o.frame.left = true;
                break;
            case 't':
                o.frame.top = true;
                break;
            case 'r':
                o.frame.right = true;
                break;
            case 'b':
                o.frame.bottom = true;
                break;
            default:
                fail(QStringLiteral("неверное значение frame=\"%1\"").arg(frame));
            }
        }
        o.frame.widthMm = number("framewidth", o.frame.widthMm, 0, 10);
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("text")) {
                o.text = elementText();
            } else if (m_xml.name() == QLatin1String("image")) {
                // Base64 text is ASCII, so converting it to Latin-1 loses nothing.
                const QByteArray data =
                    QByteArray::fromBase64Encoding(elementText().toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors)
                        .decoded;
                o.image = data;
            } else {
                fail(QStringLiteral("неизвестный элемент %1").arg(m_xml.name().toString()));
            }
        }
        return o;
    }

    QXmlStreamReader m_xml;
    QString m_origin;
};

// Up to 10 significant digits with trailing zeros dropped: 210 gives "210" and 12.50 gives "12.5".
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

ReportTemplate parseTemplate(const QByteArray &xml, const QString &origin)
{
    // Each call builds its own Reader, so no parsing state carries over between calls.
    return Reader(xml, origin).read();
}

ReportTemplate loadTemplate(const std::filesystem::path &path)
{
    QFile f(QString::fromStdString(path.string()));
    if (!f.open(QIODevice::ReadOnly))
        throw lx::Error("Не удалось открыть шаблон " + path.string() + ": " +
                        f.errorString().toStdString());
    // The path is passed as the origin, so parse errors name the file.
    return parseTemplate(f.readAll(), QString::fromStdString(path.string()));
}

QByteArray templateXml(const ReportTemplate &t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    // The program's current format version is written, not t.formatVersion.
    w.writeAttribute(QStringLiteral("version"), QString::number(kTemplateFormatVersion));
    if (!t.title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), t.title);

    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(t.page.widthMm));
    w.writeAttribute(QStringLiteral("height"), num(t.page.heightMm));
    w.writeAttribute(QStringLiteral("orientation"),
                     QLatin1String(kOrientationWords[static_cast<int>(t.page.orientation)]));
    w.writeAttribute(QStringLiteral("left"), num(t.page.leftMm));
    w.writeAttribute(QStringLiteral("top"), num(t.page.topMm));
    w.writeAttribute(QStringLiteral("right"), num(t.page.rightMm));
    w.writeAttribute(QStringLiteral("bottom"), num(t.page.bottomMm));
    w.writeEndElement();

    for (const DataSetDef &d : t.dataSets) {
        w.writeStartElement(QStringLiteral("dataset"));
        w.writeAttribute(QStringLiteral("name"), d.name);
        // Parameters are written before sql, although the reader accepts either order.
        for (const ParameterDef &p : d.parameters) {
            w.writeStartElement(QStringLiteral("param"));
            w.writeAttribute(QStringLiteral("name"), p.name);
            w.writeAttribute(QStringLiteral("type"),
                             QLatin1String(kParamWords[static_cast<int>(p.type)]));
            if (!p.caption.isEmpty())
                w.writeAttribute(QStringLiteral("caption"), p.caption);
            w.writeEndElement();
        }
        // An empty SQL is left out, and the reader then leaves it empty.
        if (!d.sql.isEmpty())
            w.writeTextElement(QStringLiteral("sql"), d.sql);
        w.writeEndElement();
    }

    // A default-constructed object supplies the values that are not written out.
    const ReportObject defaults;
    for (const Band &b : t.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"),
                         QLatin1String(kBandWords[static_cast<int>(b.kind)]));
        if (!b.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), b.name);
        // Height is always written, even at the default of 5.
        w.writeAttribute(QStringLiteral("height"), num(b.heightMm));
        if (!b.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataSet);
        if (!b.groupExpression.isEmpty())
            w.writeAttribute(QStringLiteral("group"), b.groupExpression);
        for (const ReportObject &o : b.objects) {
            w.writeStartElement(QStringLiteral("object"));
            w.writeAttribute(QStringLiteral("kind"),
                             QLatin1String(kObjectWords[static_cast<int>(o.kind)]));
            if (!o.name.isEmpty())
                w.writeAttribute(QStringLiteral("name"), o.name);
            // Geometry is always written; the reader's fallback for an absent x, y, w or h is 0.
            w.writeAttribute(QStringLiteral("x"), num(o.rectMm.x()));
            w.writeAttribute(QStringLiteral("y"), num(o.rectMm.y()));
            w.writeAttribute(QStringLiteral("w"), num(o.rectMm.width()));
            w.writeAttribute(QStringLiteral("h"), num(o.rectMm.height()));
            if (!o.format.isEmpty())
                w.writeAttribute(QStringLiteral("format"), o.format);
            if (o.hAlign != defaults.hAlign)
                w.writeAttribute(QStringLiteral("halign"),
                                 QLatin1String(kHAlignWords[static_cast<int>(o.hAlign)]));
            if (o.vAlign != defaults.vAlign)
                w.writeAttribute(QStringLiteral("valign"),
                                 QLatin1String(kVAlignWords[static_cast<int>(o.vAlign)]));
            if (o.wordWrap)
                w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
            // Written only when positive, matching the reader's default of 0.
            if (o.cellWidthMm > 0)
                w.writeAttribute(QStringLiteral("cell"), num(o.cellWidthMm));
            if (o.font.family != defaults.font.family)
                w.writeAttribute(QStringLiteral("font"), o.font.family);
            if (o.font.sizePt != defaults.font.sizePt)
                w.writeAttribute(QStringLiteral("size"), num(o.font.sizePt));
            if (o.font.bold)
                w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
            if (o.font.italic)
                w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
            // Letters are written in the fixed order l, t, r, b, so the same sides always give the
            // same text.
            QString frame;
            if (o.frame.left)
                frame += QLatin1Char('l');
            if (o.frame.top)
                frame += QLatin1Char('t');
            if (o.frame.right)
                frame += QLatin1Char('r');
            if (o.frame.bottom)
                frame += QLatin1Char('b');
            if (!frame.isEmpty())
                w.writeAttribute(QStringLiteral("frame"), frame);
            // Compared exactly with the default 0.2, so any other value is written.
            if (o.frame.widthMm != defaults.frame.widthMm)
                w.writeAttribute(QStringLiteral("framewidth"), num(o.frame.widthMm));
            if (!o.text.isEmpty())
                w.writeTextElement(QStringLiteral("text"), o.text);
            if (!o.image.isEmpty())
                w.writeTextElement(QStringLiteral("image"),
                                   QString::fromLatin1(o.image.toBase64()));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void saveTemplate(const ReportTemplate &t, const std::filesystem::path &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(). If it is
    // destroyed without commit, the old file is left as it was.
    QSaveFile f(QString::fromStdString(path.string()));
    if (!f.open(QIODevice::WriteOnly))
        throw lx::Error("Не удалось записать шаблон " + path.string() + ": " +
                        f.errorString().toStdString());
    const QByteArray xml = templateXml(t);
    // A short write throws before commit() is called, because || stops there, so the partial file
    // never replaces the template.
    if (f.write(xml) != xml.size() || !f.commit())
        throw lx::Error("Не удалось записать шаблон " + path.string() + ": " +
                        f.errorString().toStdString());
}

} // namespace lx::report
