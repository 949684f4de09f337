#pragma once

#include "export/ExportOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ApiService;
class MediaExport;
class QSocketNotifier;

// `zeroziz-cli export`: the program's bulk export from a terminal, with the same engine, the
// same journal (so a run killed or interrupted goes on where it stopped when run again, from
// here or from the program) and the same names.
//
//   export (--camera IMEI ... | --all) --dest DIR [--from DAY] [--to DAY]
//          [--kind photo|video|all] [--hd] [--template TEMPLATE] [--jobs N]
//          [--dry-run] [--verbose]
//
// Standard output gets the names of a dry run, and with --verbose one line per file; the
// progress goes to standard error, and only when it is a terminal. Exit codes: 0 every file is
// there, 1 some failed (each is listed with its reason) or the export could not go on, 2 a
// usage error, before anything is fetched.
class ExportCommand : public QObject {
    Q_OBJECT
public:
    explicit ExportCommand(ApiService *api, QObject *parent = nullptr);
    ~ExportCommand() override;

    // The usage of the command.
    static QString usage();

    // Reads the words after "export"; false with `error` for a usage error.
    bool parse(const QStringList &arguments, QString *error);
    bool wantsHelp() const { return m_help; }

    // Starts; the application exits with the command's code when it ends.
    void run();

private:
    void fail(const QString &message, int code);
    void camerasListed(const QVariantMap &reply);
    void begin();
    void ended();
    void showProgress();
    void clearProgress();
    void printLine(const QString &line);
    void watchInterrupts();

    ApiService *m_api;
    MediaExport *m_export;
    ExportOptions m_options;
    QStringList m_imeis;
    bool m_all = false;
    bool m_dryRun = false;
    bool m_verbose = false;
    bool m_help = false;
    bool m_progressShown = false;
    bool m_ended = false;
    bool m_interrupted = false;
    bool m_terminal = false;
    QSocketNotifier *m_interrupts = nullptr;
};
