#include "runtime/os/mail.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include "runtime/os/files.h"

namespace os {
namespace {

const QByteArray boundary = "=_zolta_part";

QByteArray base64_lines(const std::string& content)
{
    const QByteArray encoded = QByteArray::fromStdString(content).toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

QByteArray part(const QByteArray& headers, const std::string& content)
{
    return "--" + boundary + "\r\n" + headers + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64_lines(content);
}

QByteArray one_line(const std::string& text) { return QByteArray::fromStdString(text).simplified(); }

} // namespace

void write_mail(const std::string& path, const Mail& mail)
{
    QByteArray message = "X-Unsent: 1\r\nTo: " + one_line(mail.to) + "\r\nCc: " + one_line(mail.copy_to) +
                         "\r\nSubject: =?UTF-8?B?" + one_line(mail.subject).toBase64() +
                         "?=\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + boundary +
                         "\"\r\n\r\n";
    message += part("Content-Type: text/plain; charset=UTF-8", mail.text);
    for (const std::string& attachment : mail.attachments) {
        const auto content = read_file(attachment);
        if (!content)
            throw FileError{attachment};
        const QFileInfo file{QString::fromStdString(attachment)};
        message += part("Content-Type: " + QMimeDatabase{}.mimeTypeForFile(file).name().toUtf8() +
                            "\r\nContent-Disposition: attachment; filename*=UTF-8''" +
                            file.fileName().toUtf8().toPercentEncoding(),
                        *content);
    }
    write_file(path, (message + "--" + boundary + "--\r\n").toStdString());
}

} // namespace os
