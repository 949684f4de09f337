#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>

class ApiService;
class ApiCall;

// The cloud operations as the command line names them, with their arguments in
// the order the service's catalogue gives them.
namespace CliOperations {

enum class ArgType { Text, Number, Boolean, Array, Object, TextArray, Integer };

struct Argument {
    QString name;
    ArgType type;
    bool optional = false;
    // The accepted range of a Number or an Integer.
    double minimum = -std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::max();
};

struct Operation {
    QString name;
    QList<Argument> arguments;
    std::function<ApiCall *(ApiService &, const QVariantList &)> invoke;
};

const QList<Operation> &all();
const Operation *find(const QString &name);

// Turns one command-line word into the value its argument takes; false with a
// message when it does not parse as that type or lies outside its range. An
// Integer is written in decimal digits only (no sign, point or exponent).
bool parseArgument(const Argument &argument, const QString &word, QVariant *value, QString *error);

// "call --help": every operation with its arguments.
QString listing();
QString signature(const Operation &operation);

} // namespace CliOperations
