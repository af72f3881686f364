#pragma once
// The lookup window of the voucher report's tests: it answers every lookup with the code set in
// `respuesta` (empty: cancelled) and keeps what it was asked.

#include <functional>
#include <vector>

#include "lookup/lib_cls_cons3.h"

class VentanasGuionadas : public lookup::VentanasConsulta {
public:
    lookup::RespuestaConsulta MostrarLista(const lookup::PedidoConsulta& pedido) override
    {
        pedidos.push_back(pedido);
        if (mientrasAbre) mientrasAbre();
        lookup::RespuestaConsulta r;
        r.ValorDevuelto = respuesta;
        if (respuesta.isEmpty())
            r.Valores.reset();
        else
            r.Valores = QStringList{respuesta};
        return r;
    }
    std::vector<lookup::PedidoConsulta> pedidos;
    QString respuesta;
    std::function<void()> mientrasAbre;  // what reaches the window while the lookup opens
};
