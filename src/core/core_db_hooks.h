#pragma once
// Connects the database object to the application core: the configuration values it consults
// (gConfidencialidad, gUtilizarFechaDia, Cfg for FECHAOPERHASTA), the session's user and
// password for the log-in dialog, and the database login rule for a database chosen there.
// The start-up installs them once, before the first connection opens.

void InstalarEnlacesBaseDeDatos();
