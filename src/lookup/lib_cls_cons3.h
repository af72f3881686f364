#pragma once
// The program's lookup driver. The start-up hands it the main connection's text and the path of
// the lookup-definition file "consultas.qvt", and tells it to take each table's definition from
// that file.

#include <QString>

#include "platform/shared_instance.h"

class Lib_ClsCons3 {
public:
    QString gConnString;                  // the main connection's connection text
    bool gUsarMascarasConsultas = false;  // lookups by table name read the definition file
    QString gRutaMascaraConsultas;        // the definition file: program folder + "consultas.qvt"
};

// Created on first use; the program never releases it (it goes when the process ends).
extern OnFirstUse<Lib_ClsCons3> gConsultas;
