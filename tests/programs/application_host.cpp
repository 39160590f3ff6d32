// A host that makes the module's windows and ends them, and writes how it found its application before and after, and
// what its error handler heard: with "own", a QApplication of its own with a look of its own; with "core", a
// QCoreApplication; with "none", no application, as a host without a display.
//
//     application_host own|core|none

#include <iostream>
#include <optional>
#include <string_view>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

#include "zolta/zolta.h"

namespace {

struct HostErrors : zolta::ErrorHandler {
    void report(const zolta::Error& error) override
    {
        std::cout << "heard " << int{error.code} << ": " << error.text << "\n";
    }
};

/// What the module changes while its windows last.
void describe(const char* when)
{
    std::cout << when << ": ";
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QString sheet = application->styleSheet();
        application->setStyleSheet({}); // to see the style beneath it
        const std::string style = QApplication::style()->metaObject()->className();
        application->setStyleSheet(sheet);
        std::cout << style << ", " << QApplication::font().family().toStdString() << " "
                  << QApplication::font().pointSize() << ", "
                  << QApplication::palette().color(QPalette::Window).name().toStdString() << ", "
                  << (sheet.size() < 40 ? "'" + sheet.toStdString() + "'" : "a long style sheet") << ", "
                  << (QApplication::quitOnLastWindowClosed() ? "quits" : "stays") << ", ";
    }
    std::cout << QLocale{}.name().toStdString() << "\n";
}

} // namespace

int main(int count, char** arguments)
{
    const std::string_view kind = count > 1 ? arguments[1] : "none";
    HostErrors errors;
    zolta::INIT(&errors, nullptr);
    std::optional<QApplication> own;
    std::optional<QCoreApplication> core;
    QLocale::setDefault(QLocale{QLocale::German, QLocale::Germany});
    if (kind == "own") {
        own.emplace(count, arguments);
        QApplication::setStyle("Windows");
        QApplication::setFont(QFont{"DejaVu Serif", 13});
        QPalette palette;
        palette.setColor(QPalette::Window, QColor{"#123456"});
        QApplication::setPalette(palette);
        own->setStyleSheet("QLabel { color: red; }");
    } else if (kind == "core") {
        core.emplace(count, arguments);
    }
    describe("before");
    {
        const zolta::Windows windows;
        std::cout << (windows.started() ? "started" : "not started") << "\n";
        if (own)
            describe("with the windows");
    }
    describe("after");
}
