/*
 * Builds a placeable Windows metafile in memory from one page of marks. The Metafile constructor
 * sets up the window, the text mode and the lasting drawing objects, draw appends the records of a
 * mark, and finish puts the headers in front. Those headers hold the total length and the longest
 * record, so they can only be made last. Texts, bars and logos are fitted by the functions that
 * the painter uses too, which keeps the image in step with the printed page.
 */
#include <cmath>

#include <QPainter>

#include "runtime/print/output.h"
#include "runtime/print/painter.h"

namespace zolta::print {
namespace {

enum class Record {
    end = 0x0000,
    set_background_mode = 0x0102,
    select_object = 0x012D,
    set_text_align = 0x012E,
    delete_object = 0x01F0,
    set_text_colour = 0x0209,
    set_window_origin = 0x020B,
    set_window_extent = 0x020C,
    line_to = 0x0213,
    move_to = 0x0214,
    create_pen = 0x02FA,
    create_font = 0x02FB,
    create_brush = 0x02FC,
    rectangle = 0x041B,
    text_out = 0x0521,
    stretch_bitmap = 0x0F43,
};

/// Little-endian 16-bit words, which is what a metafile is made of.
template <class... Numbers>
std::string words(Numbers... numbers)
{
    std::string bytes;
    // Rounds to the nearest integer and keeps its low 16 bits, low byte first: 8500 is 0x2134 and
    // gives 34 21. Negative numbers come out in two's complement, which the font height relies on.
    for (const long number : std::initializer_list<long>{std::lround(numbers)...})
        bytes.append({static_cast<char>(number), static_cast<char>(number >> 8)});
    return bytes;
}

// The low word goes first, so 40 gives the words 40 and 0.
std::string long_word(std::size_t number) { return words(number & 0xFFFF, number >> 16); }

// From 0xRRGGBB to the byte order red, green, blue, zero: 0x112233 gives the words 0x2211 and
// 0x0033, stored as 11 22 33 00.
std::string colour(std::uint32_t rgb) { return words((rgb >> 16) | (rgb & 0xFF00), rgb & 0xFF); }

// Record lengths count words, so a text of 5 bytes gets a zero byte to make 6.
std::string to_whole_words(std::string bytes) { return bytes.append(bytes.size() % 2, '\0'); }

/// The code page that the font records declare: Latin-1, with the typographer's signs in place of its control
/// characters. What it lacks becomes "?".
std::string windows_1252(const QString& text)
{
    static constexpr char32_t signs[] = {U'€', 0,    U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š',
                                         U'‹', U'Œ', 0,    U'Ž', 0,    0,    U'‘', U'’', U'“', U'”', U'•',
                                         U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0,    U'ž', U'Ÿ'};
    std::string bytes;
    for (const char32_t character : text.toUcs4()) {
        // The index in the table is the distance from 0x80: the euro sign, at 0, becomes 0x80 and
        // the last entry, at 31, becomes 0x9F. The zeros mark codes without a character; a real
        // zero is below 0x80 and never gets that far.
        const auto sign = std::ranges::find(signs, character);
        if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
            bytes += static_cast<char>(character);
        else if (sign != std::end(signs))
            bytes += static_cast<char>(0x80 + (sign - std::begin(signs)));
        else
            bytes += '?';
    }
    return bytes;
}

/// A 24-bit device-independent bitmap, on white.
std::string bitmap(const QImage& picture)
{
    QImage image{picture.size(), QImage::Format_BGR888};
    image.fill(Qt::white);
    QPainter{&image}.drawImage(0, 0, picture);

    // These fields add up to the 40 bytes that the first one declares. A positive height means
    // that the rows run from the bottom up, hence the backward loop, and QImage already pads its
    // rows to the four bytes that the format wants.
    std::string bytes = long_word(40) + long_word(image.width()) + long_word(image.height()) + words(1, 24) +
                        long_word(0) + long_word(image.sizeInBytes()) + std::string(16, '\0');
    for (int row = image.height() - 1; row >= 0; --row)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(row)), image.bytesPerLine());
    return bytes;
}

// Gathers the records of one page. It holds a reference to the document, which must outlive it,
// and finish is called once, after the last draw.
class Metafile {
public:
    explicit Metafile(const Document& document) : document_{document}
    {
        constexpr int transparent = 1, on_baseline = 24, solid = 0, no_pen = 5, no_brush = 1;
        add(Record::set_window_origin, words(0, 0));
        // Parameters run backwards in a metafile: height before width and y before x, here and in
        // the drawing records.
        add(Record::set_window_extent, words(document.paper.height, document.paper.width));
        add(Record::set_background_mode, words(transparent));
        add(Record::set_text_align, words(on_baseline));
        // Each new object takes the lowest free slot, so the creation order here must match the
        // Object enum, or select would pick the wrong ones.
        add(Record::create_pen, words(solid, rule_width, 0) + colour(0));
        add(Record::create_pen, words(no_pen, 0, 0) + colour(0));
        add(Record::create_brush, words(no_brush) + colour(0) + words(0));
        add(Record::create_font, font(QFont{}));
        select(rule_pen, empty_brush, plain_font);
    }

    void draw(const Mark& mark)
    {
        const std::string corners = words(mark.y + mark.height, mark.x + mark.width, mark.y, mark.x);
        switch (mark.kind) {
        case Mark::Kind::text: return draw_text(mark);
        case Mark::Kind::logo: return draw_logo(mark);
        case Mark::Kind::box: return add(Record::rectangle, corners);
        case Mark::Kind::rule:
            add(Record::move_to, words(mark.y, mark.x));
            return add(Record::line_to, words(mark.y + mark.height, mark.x + mark.width));
        case Mark::Kind::fill: return fill(mark, {{mark.x, mark.y, mark.width, mark.height}});
        // With one unit as the pixel, bars at least a unit wide have whole coordinates, and
        // rounding in words leaves their widths alone.
        case Mark::Kind::bars: return fill(mark, bars_of(mark, 1));
        }
    }

    std::string finish()
    {
        // Added before the headers are made, because their length and longest record count it too.
        add(Record::end, {});
        const std::string placement =
            long_word(0x9AC6CDD7) + words(0, 0, 0, document_.paper.width, document_.paper.height, 1000, 0, 0);
        char checksum[2] = {};
        // An exclusive or over the ten words of the placement, done by bytes: the even ones make
        // the low byte of the checksum, the odd ones the high byte.
        for (std::size_t at = 0; at < placement.size(); ++at)
            checksum[at % 2] ^= placement[at];

        constexpr int in_memory = 1, header_words = 9, version = 0x0300;
        // The length covers this header and the records, in words, but not the placement in front.
        // The object table has passing + 1, that is 5, slots.
        return placement + checksum[0] + checksum[1] + words(in_memory, header_words, version) +
               long_word(header_words + records_.size() / 2) + words(passing + 1) + long_word(longest_) + words(0) +
               records_;
    }

private:
    /// The slots of the object table, in the order in which the objects are made.
    enum Object { rule_pen, empty_pen, empty_brush, plain_font, passing };

    void add(Record record, const std::string& parameters)
    {
        // In words: two for the length itself, one for the record number, then the parameters, so
        // a move_to with its two coordinates has 5. Parameters must therefore have an even number
        // of bytes.
        const std::size_t size = 3 + parameters.size() / 2;
        longest_ = std::max(longest_, size);
        records_ += long_word(size) + words(static_cast<int>(record)) + parameters;
    }

    void select(std::same_as<Object> auto... objects) { (add(Record::select_object, words(+objects)), ...); }

    /// Under the names that every viewer knows; their metrics are those of the fonts that were measured. Their
    /// texts are in the Western code page.
    static std::string font(const QFont& font)
    {
        constexpr int western = 0;
        std::string name = windows_1252(font.family()
                                            .replace("Liberation Sans", "Arial")
                                            .replace("Liberation Serif", "Times New Roman")
                                            .replace("Liberation Mono", "Courier New")
                                            .left(31));
        // The name field is 32 bytes long; the cut at 31 characters leaves room for its closing
        // zero.
        name.resize(32);
        // A negative height gives the size of the characters, not of the whole line cell. Italic
        // and underline share a word, as its low and high bytes.
        return words(-std::max(font.pixelSize(), 1), 0, 0, 0, font.bold() ? 700 : 400,
                     font.italic() | font.underline() << 8, western << 8, 0, 0) +
               name;
    }

    void fill(const Mark& mark, const std::vector<QRectF>& places)
    {
        add(Record::create_brush, words(0) + colour(mark.colour) + words(0));
        select(empty_pen, passing);
        for (const QRectF& place : places)
            add(Record::rectangle, words(place.bottom(), place.right(), place.top(), place.left()));
        // The lasting objects are selected again first, since an object in use must not be
        // deleted. The delete then frees the slot, so that the next object created lands in
        // passing again.
        select(rule_pen, empty_brush);
        add(Record::delete_object, words(+passing));
    }

    void draw_text(const Mark& mark)
    {
        SetText set = set_text(document_, mark);
        const std::string text = windows_1252(set.text);
        add(Record::create_font, font(set.font));
        select(passing);
        add(Record::set_text_colour, colour(mark.colour));
        // The count is taken before padding, so the filler byte is not drawn.
        add(Record::text_out, words(text.size()) + to_whole_words(text) + words(set.baseline.y(), set.baseline.x()));
        select(plain_font);
        add(Record::delete_object, words(+passing));
    }

    void draw_logo(const Mark& mark)
    {
        constexpr std::size_t copy_source = 0x00CC0020;
        constexpr int widest = 600;
        QImage logo = logo_of(document_);
        if (logo.isNull())
            return;
        // The bitmap is stored uncompressed at three bytes a pixel: a logo of 1200 by 400 becomes
        // 600 by 200, a quarter of the bytes. Its place on the page depends on its proportions,
        // not on its pixels.
        if (logo.width() > widest)
            logo = logo.scaledToWidth(widest, Qt::SmoothTransformation);
        const QRectF place = place_of(logo, mark);
        add(Record::stretch_bitmap,
            long_word(copy_source) +
                words(0, logo.height(), logo.width(), 0, 0, place.height(), place.width(), place.y(), place.x()) +
                bitmap(logo));
    }

    const Document& document_;
    std::string records_;
    std::size_t longest_ = 0;
};

} // namespace

std::string metafile(const Document& document, const Page& page)
{
    Metafile file{document};
    // The sheet itself, without which a viewer may crop the picture to its ink.
    file.draw({.kind = Mark::Kind::fill,
               .width = static_cast<float>(document.paper.width),
               .height = static_cast<float>(document.paper.height),
               .colour = 0xFFFFFF});
    for (const Mark& mark : page)
        file.draw(mark);
    return file.finish();
}

} // namespace zolta::print
