#include "runtime/os/mail.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <gmime/gmime.h>
#include <memory>

#include "runtime/os/files.h"

// The library encodes and folds the headers, the addresses and the file names by the mail rules: encoded words of at
// most 75 characters, header lines of at most 78, domains in their ASCII form.
namespace zolta::os {
namespace {

struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

void initialise_library()
{
    static const bool initialised = (g_mime_init(), true);
    (void)initialised;
}

QByteArray one_line(const std::string& text) { return QByteArray::fromStdString(text).simplified(); }

/// A list typed as "ana@a.es; luis@b.es" is read as one typed with commas: a semicolon outside quotes would end a group
/// and drop the addresses after it.
QByteArray commas_between_addresses(QByteArray list)
{
    bool quoted = false;
    for (qsizetype at = 0; at < list.size(); ++at) {
        if (list[at] == '\\')
            ++at;
        else if (list[at] == '"')
            quoted = !quoted;
        else if (list[at] == ';' && !quoted)
            list[at] = ',';
    }
    return list;
}

void add_addresses(GMimeMessage* message, GMimeAddressType type, const std::string& list)
{
    const QByteArray text = commas_between_addresses(one_line(list));
    if (text.isEmpty())
        return;
    InternetAddressList* addresses = g_mime_message_get_addresses(message, type);
    if (Owned<InternetAddressList> parsed{internet_address_list_parse(nullptr, text.constData())})
        internet_address_list_append(addresses, parsed.get());
    else // What cannot be read as an address is kept as it was typed.
        internet_address_list_add(addresses, Owned<InternetAddress>{internet_address_mailbox_new("", text)}.get());
}

Owned<GMimePart> part(const QByteArray& type, const std::string& content)
{
    const qsizetype slash = type.indexOf('/');
    Owned<GMimePart> part{g_mime_part_new_with_type(type.left(slash).constData(), type.mid(slash + 1).constData())};
    Owned<GMimeStream> stream{g_mime_stream_mem_new_with_buffer(content.data(), content.size())};
    Owned<GMimeDataWrapper> wrapper{g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT)};
    g_mime_part_set_content(part.get(), wrapper.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

Owned<GMimePart> attachment(const std::string& path)
{
    const auto content = read_file(path);
    if (!content)
        throw FileError{path};
    const QFileInfo file{QString::fromStdString(path)};
    auto attached = part(QMimeDatabase{}.mimeTypeForFile(file).name().toUtf8(), *content);
    g_mime_part_set_filename(attached.get(), file.fileName().toUtf8().constData());
    return attached;
}

std::string written(GMimeMessage* message)
{
    Owned<GMimeStream> stream{g_mime_stream_mem_new()};
    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    g_mime_object_write_to_stream(GMIME_OBJECT(message), options, stream.get());
    g_mime_format_options_free(options);
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    return {reinterpret_cast<const char*>(bytes->data), bytes->len};
}

} // namespace

void write_mail(const std::string& path, const Mail& mail)
{
    initialise_library();
    Owned<GMimeMessage> message{g_mime_message_new(false)};
    g_mime_object_append_header(GMIME_OBJECT(message.get()), "X-Unsent", "1", nullptr);
    add_addresses(message.get(), GMIME_ADDRESS_TYPE_TO, mail.to);
    add_addresses(message.get(), GMIME_ADDRESS_TYPE_CC, mail.copy_to);
    g_mime_message_set_subject(message.get(), one_line(mail.subject).constData(), "utf-8");

    Owned<GMimeMultipart> parts{g_mime_multipart_new_with_subtype("mixed")};
    auto text = part("text/plain", mail.text);
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(text.get()), "charset", "utf-8");
    g_mime_multipart_add(parts.get(), GMIME_OBJECT(text.get()));
    for (const std::string& file : mail.attachments)
        g_mime_multipart_add(parts.get(), GMIME_OBJECT(attachment(file).get()));
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(parts.get()));

    write_file(path, written(message.get()));
}

} // namespace zolta::os
