// The File tab's commands: browsing, file runs and Cancel.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "filedrop.h"
#include "filerun.h"
#include "frmMain.h"
#include "logformat.h"
#include "program.h"
#include "rc4.h"
#include "uicommon.h"

namespace zandrel {
namespace {

// Work between two servings of the event loop: well under the 20 ms the window
// may wait, even with a block's read and write on a slow disk.
constexpr std::chrono::milliseconds kRunSlice{5};
// The progress text changes at most this often.
constexpr qint64 kProgressEveryMs = 200;

QString Stamp(const QDateTime& when) {
    return LogDate(when) + u'\t' + LogTime(when);
}

}  // namespace

void frmMain::BuildFileRunParts(QWidget* page) {
    // In the free space between Cancel and Crypt, and a thin bar under the frame.
    lblProgress = new QLabel(page);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(OnPage(1890, 4110, 915, 405));
    lblProgress->setFont(Verdana(6));
    lblProgress->setAlignment(Qt::AlignCenter);
    lblProgress->hide();
    barProgress = new QProgressBar(page);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setGeometry(OnPage(225, 4045, 6885, 60));
    barProgress->setRange(0, 1000);
    barProgress->setTextVisible(false);
    barProgress->hide();

    FileDropFilter::Install(txtInput);
    FileDropFilter::Install(txtOutput);
    connect(tmrDuration, &QTimer::timeout, this, &frmMain::tmrDuration_Timer);
}

void frmMain::tmrDuration_Timer() {
    Tick();
}

void frmMain::cmdBrowse_Click(int index) {
    cd.fileName.clear();
    // A cancelled dialog leaves the name empty, and so the box.
    if (index == 0) {
        app_.Dialogs().ShowOpen(this, cd);
        txtInput->setText(cd.fileName);
    } else {
        app_.Dialogs().ShowSave(this, cd);
        txtOutput->setText(cd.fileName);
    }
}

void frmMain::cmdCancel_Click() {
    app_.flags.CancelRun = true;
    AppendLog(QStringLiteral("User Cancelled Crypting") + kCrLf);
}

void frmMain::RunFile(bool decrypt) {
    if (run_) return;  // one run at a time
    if (txtInput->text().isEmpty()) return app_.Message(QStringLiteral("No Input!"));
    if (txtOutput->text().isEmpty())
        return app_.Message(QStringLiteral("No Output File Selected!"));
    if (txtFKey->text().isEmpty()) return app_.Message(QStringLiteral("No Key Defined!"));

    // The run reads the boxes once: later edits do not reach it.
    const QString input = txtInput->text();
    const QString output = txtOutput->text();
    const QString password = txtFKey->text();
    QByteArray keyCodes;
    QString error;
    if (!PasswordCodes(password, keyCodes, &error)) return app_.Message(error);

    const QDateTime start = app_.now();
    AppendLog(QStringLiteral("START TIME: ") + Stamp(start) + kCrLf + QStringLiteral("INPUT: ") +
              input + kCrLf + QStringLiteral("OUTPUT : ") + output + kCrLf +
              QStringLiteral("PASSWORD: ") + QString::number(password.size()) +
              QStringLiteral(" Characters") + kCrLf +
              (decrypt ? QStringLiteral("OPERATION: Decrypting")
                       : QStringLiteral("OPERATION: Crypting")) +
              kCrLf);
    cmdDecrypt[1]->setEnabled(false);
    cmdCrypt[1]->setEnabled(false);
    Reset();
    tmrDuration->start();
    runDecrypt_ = decrypt;
    if (!CryptFile(input, output, keyCodes, error)) EndRun(true, error);
}

bool frmMain::CryptFile(const QString& input, const QString& output, const QByteArray& keyCodes,
                        QString& error) {
    app_.flags.CancelRun = false;
    setCursor(Qt::WaitCursor);
    auto run = std::make_unique<FileRun>(ProgramCipher());
    // Never blocks: a FIFO or a device is refused without being waited on.
    if (!run->Open(input, output, keyCodes)) {
        error = run->Error();
        return false;
    }
    run_ = std::move(run);
    cmdCancel->show();
    cmdBrowse[0]->setEnabled(false);
    cmdBrowse[1]->setEnabled(false);
    barProgress->setValue(0);
    barProgress->show();
    lblProgress->show();
    ShowProgress(0, run_->Total(), 0);
    runElapsed_.start();
    progressShownAt_ = 0;
    // The blocks are enciphered in slices between turns of the event loop, which
    // serves clicks, the clock's ticks and repaints; reading and writing go on
    // meanwhile on the run's own threads.
    if (!runSlices_) {
        runSlices_ = new QTimer(this);
        runSlices_->setInterval(0);
        connect(runSlices_, &QTimer::timeout, this, &frmMain::RunSlice);
    }
    runSlices_->start();
    return true;
}

void frmMain::RunSlice() {
    if (!run_) return runSlices_->stop();
    if (app_.flags.CancelRun) {
        run_->Abort();  // what the run wrote goes; an older output stays
        return EndRun(false, {});
    }
    switch (run_->Process(kRunSlice)) {
        case FileRun::Step::More:
            if (runElapsed_.elapsed() - progressShownAt_ >= kProgressEveryMs) {
                progressShownAt_ = runElapsed_.elapsed();
                ShowProgress(run_->Done(), run_->Total(), double(runElapsed_.nsecsElapsed()) / 1e9);
            }
            return;
        case FileRun::Step::Failed:
            return EndRun(true, run_->Error());
        case FileRun::Step::Done:
            // Flushing to disk can take a while: it goes on off the event loop. All
            // is written by now, so there is nothing left for Cancel to stop.
            runSlices_->stop();
            cmdCancel->hide();
            finisher_ =
                QThread::create([run = run_.get(), ok = &finishOk_] { *ok = run->Finish(); });
            connect(finisher_, &QThread::finished, this, [this] {
                QString error;
                if (!finishOk_ && run_) error = run_->Error();
                EndRun(!finishOk_, error);
            });
            finisher_->start();
            return;
    }
}

void frmMain::RestoreAfterRun() {
    if (runSlices_) runSlices_->stop();
    if (finisher_) {
        finisher_->wait();
        delete finisher_;
        finisher_ = nullptr;
    }
    run_.reset();  // an unfinished run is aborted: files closed, its output removed
    cmdBrowse[0]->setEnabled(true);
    cmdBrowse[1]->setEnabled(true);
    cmdCancel->hide();
    barProgress->hide();
    lblProgress->hide();
    unsetCursor();
}

void frmMain::EndRun(bool failed, const QString& error) {
    RestoreAfterRun();
    tmrDuration->stop();
    if (failed) {
        app_.ReportFailure(error, runDecrypt_ ? QStringLiteral("Key Error!")
                                              : QStringLiteral("Max Key Value = 139"));
    } else {
        CalcTime();
        AppendLog(QStringLiteral("END TIME: ") + Stamp(app_.now()) + kCrLf + kCrLf +
                  QStringLiteral("DURATION: ") + Duration + kCrLf);
    }
    cmdDecrypt[1]->setEnabled(true);
    cmdCrypt[1]->setEnabled(true);
    emit RunEnded();
}

void frmMain::ShowProgress(std::int64_t done, std::int64_t total, double seconds) {
    const int permille = total > 0 ? int(done * 1000 / total) : 0;
    barProgress->setValue(permille);
    // Short enough for the space beside Cancel; the tooltip has the whole story.
    const auto brief = [](std::int64_t bytes) {
        constexpr double kMiB = 1024.0 * 1024.0;
        return bytes < std::int64_t(1) << 30
                   ? QStringLiteral("%1 MiB").arg(double(bytes) / kMiB, 0, 'f', 0)
                   : QStringLiteral("%1 GiB").arg(double(bytes) / (kMiB * 1024.0), 0, 'f', 1);
    };
    const QLocale locale;
    QString text = QStringLiteral("%1% %2").arg(permille / 10).arg(brief(done));
    QString tip = QStringLiteral("%1% - %2 of %3")
                      .arg(permille / 10)
                      .arg(locale.formattedDataSize(done, 1), locale.formattedDataSize(total, 1));
    if (seconds > 0.05) {
        const double perSecond = double(done) / seconds;
        text += QStringLiteral("\n%1 MiB/s").arg(perSecond / (1024.0 * 1024.0), 0, 'f', 0);
        tip += QStringLiteral(" - ") + locale.formattedDataSize(qint64(perSecond), 1) +
               QStringLiteral("/s");
    }
    lblProgress->setText(text);
    lblProgress->setToolTip(tip);
}

void frmMain::StopRunForExit() {
    if (!run_) return;
    // Files closed and the partial output removed now; the input is only read. The
    // closing sequence logs the end, not the run.
    RestoreAfterRun();
    tmrDuration->stop();
    emit RunEnded();
}

}  // namespace zandrel
