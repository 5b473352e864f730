// Handlers of the windows may fail (a database error, a file that cannot be read).
// Such a failure is shown in a plain message box with its own text and the event
// loop goes on. Every handler is connected through Sur(), which does exactly that.
#pragma once

#include <QObject>
#include <exception>
#include <type_traits>
#include <utility>

void MontrerErreurNonGeree(const std::exception& e);
void MontrerErreurInconnue();

template <typename F>
void Garder(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MontrerErreurNonGeree(e);
    } catch (...) {
        MontrerErreurInconnue();
    }
}

template <typename Emetteur, typename Signal, typename F>
QMetaObject::Connection Sur(Emetteur* emetteur, Signal signal, QObject* contexte, F f)
{
    return QObject::connect(emetteur, signal, contexte, [f = std::move(f)](auto&&... args) {
        Garder([&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                f(args...);
            else
                f();
        });
    });
}
