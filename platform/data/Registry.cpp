/*
 * Keeps two process-wide tables, procedures by lower-cased name and scalar functions by name and
 * argument count, which the register calls fill and the lookups read. Registering a key again
 * replaces its entry. Neither table has a lock, so registration must not overlap with use on
 * another thread.
 */
#include "platform/data/Registry.h"

namespace db {

QVariant ProcArgs::value(int i, const QString& name) const
{
    // The name wins over the position; a name that was not passed falls back to argument i.
    if (!name.isEmpty()) {
        for (const auto& kv : named)
            if (kv.first.compare(name, Qt::CaseInsensitive) == 0)
                return kv.second;
    }
    return i >= 0 && i < positional.size() ? positional[i] : QVariant();
}

static QHash<QString, Procedure>& procedures()
{
    static QHash<QString, Procedure> map;
    return map;
}

void registerProcedure(const QString& name, Procedure proc)
{
    procedures().insert(name.toLower(), std::move(proc));
}

const Procedure* findProcedure(QStringView name)
{
    auto& map = procedures();
    auto it = map.constFind(name.toString().toLower());
    // Points into the hash, so a later registration may invalidate it.
    return it == map.constEnd() ? nullptr : &it.value();
}

static std::deque<ScalarFunctionDef>& functions()
{
    static std::deque<ScalarFunctionDef> list;
    return list;
}

void registerScalarFunction(const QString& name, int nargs, ScalarFunction fn)
{
    for (auto& f : functions()) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.nargs == nargs) {
            // Changed in place, so pointers to this entry stay valid.
            f.fn = std::move(fn);
            return;
        }
    }
    functions().push_back({name, nargs, std::move(fn)});
}

void registerQueryFunction(const QString& name, int nargs, const QString& select)
{
    for (auto& f : functions()) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.nargs == nargs) {
            f.fn = nullptr;
            f.select = select;
            return;
        }
    }
    functions().push_back({name, nargs, nullptr, select});
}

const std::deque<ScalarFunctionDef>& scalarFunctions() { return functions(); }

}  // namespace db
