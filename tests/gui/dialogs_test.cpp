#include "dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/files.h"

namespace zandrel {
namespace {

TEST(QtFilter, DescriptionsCarryTheEntryPatternsAndStarDotStarMeansEveryFile) {
    const struct {
        const char* list;
        const char* qt;
    } cases[] = {
        {"All Files (*.*)|*.*", "All Files (*)"},
        {"Zandrel Exports (*.zdl)|*.zdl|Text Files (*.txt)|*.txt",
         "Zandrel Exports (*.zdl);;Text Files (*.txt)"},
        {"Pictures (*.png;*.jpg)|*.png;*.jpg", "Pictures (*.png *.jpg)"},
        {"Plain|*.*", "Plain (*)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFilter(QString::fromUtf8(c.list)), QString::fromUtf8(c.qt)) << c.list;
}

// Runs `inside` on the open file dialog once it is up. Any other box that comes up
// (Qt's own "file not found", say) is closed, and then the dialog too, so a refusal
// ends the test instead of hanging it.
bool ShowOpenWith(FileDialogState& state, const std::function<void(QFileDialog&)>& inside) {
    QTimer poll;
    enum { Waiting, Inside, Done } stage = Waiting;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (stage == Inside) return;
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) return box->reject();
            if (auto* d = qobject_cast<QFileDialog*>(w)) dialog = d;
        }
        if (!dialog) return;
        if (stage == Done) return dialog->reject();
        stage = Inside;
        inside(*dialog);
        stage = Done;
    });
    poll.start(50);
    // An earlier test of this process may have ended its program, which leaves the
    // application quitting: every dialog's exec would return at once. Running the
    // application loop once clears that.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QtDialogs dialogs;
    return dialogs.ShowOpen(nullptr, state);
}

TEST(QtDialogs, OpenDialogShowsNamesWithoutADotAndReturnsATypedMissingName) {
    QTemporaryDir dir;
    test::WriteAll(dir.filePath(QStringLiteral("noext")), "x");
    test::WriteAll(dir.filePath(QStringLiteral("with.dot")), "x");
    // As the import shows it: no name to start with.
    FileDialogState state{QString(), QStringLiteral("All Files (*.*)|*.*")};
    QStringList listed;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const bool ok = ShowOpenWith(state, [&](QFileDialog& d) {
        d.setDirectory(dir.path());
        auto* model = d.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex folder = model->index(dir.path());
        for (int i = 0; i < 500 && model->rowCount(folder) < 2; ++i) QTest::qWait(20);
        for (int r = 0; r < model->rowCount(folder); ++r)
            listed << model->index(r, 0, folder).data().toString();
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(missing);
        QMetaObject::invokeMethod(&d, "accept");
    });
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("noext"), QStringLiteral("with.dot")}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(state.fileName, missing);
}

}  // namespace
}  // namespace zandrel
