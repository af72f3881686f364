SCHTASKS /Delete /TN Cartas-Semanales /F
SCHTASKS /Create /TN Cartas-Semanales /xml "/opt/saldos/tarea.xml"
