// The file dialog's list shows each file's size, type and date whole, for
// the open and the save dialog alike, whatever widths an earlier dialog left
// in Qt's settings: "974 bytes" and "XML document" were cut to "974...tes"
// and "XML...ent".
#include "platform/win/FileDialog.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include "support/GuiWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool WaitForDialogList(const std::function<bool()>& check) { return testsupport::WaitForEvents(check); }

constexpr int kRememberedWidth = 20;

// Each column but the name's is at least as wide as what it shows.
void ExpectColumnsWhole()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, dialog) << "no file dialog opened";
    QAbstractItemView* list = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(WaitForDialogList([list] {
        return list->model()->rowCount(list->rootIndex()) >= 2 && list->sizeHintForColumn(1) > 0;
    })) << "the folder's files did not show";
    QApplication::processEvents();
    const QHeaderView* header = static_cast<QTreeView*>(list)->header();
    for (int column = 1; column < header->count(); ++column) {
        SCOPED_TRACE(header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        const int needed = std::max(list->sizeHintForColumn(column), header->sectionSizeHint(column));
        EXPECT_GE(header->sectionSize(column), needed) << "the column is cut";
    }
    dialog->reject();
}

class FileDialogColumnsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        std::ofstream(m_folder.Path() / "Circuit.mis") << std::string(974, 'x');
        std::ofstream(m_folder.Path() / "TownRecon.mis") << "<?xml version=\"1.0\"?>\n<Mission/>\n";
        platform::FileDialogService::SetScripted(false);
        // Qt keeps the list's column widths in its own settings when a
        // dialog closes, and the next dialog takes them up: an earlier
        // dialog left them narrow.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(m_settings.Path()));
        QFileDialog earlier;
        earlier.show();
        QHeaderView* header = earlier.findChild<QTreeView*>("treeView")->header();
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, kRememberedWidth);
        }
    }
    void TearDown() override
    {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope,
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        platform::FileDialogService::SetScripted(true);
    }

    testsupport::TempFolder m_settings;
    testsupport::TempFolder m_folder;
};

TEST_P(FileDialogColumnsTest, showsEachFilesSizeTypeAndDateWhole)
{
    char file[4096] = {};
    const std::string proposed = (m_folder.Path() / "Circuit.mis").string();
    std::snprintf(file, sizeof file, "%s", proposed.c_str());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Mission file (*.mis)\0*.mis\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open Mission file";
    QTimer::singleShot(0, [] { ExpectColumnsWhole(); });
    const bool save = GetParam();
    EXPECT_FALSE(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn)) << "the dialog was not cancelled";
}

INSTANTIATE_TEST_SUITE_P(OpenAndSave, FileDialogColumnsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Save" : "Open"; });

} // namespace
