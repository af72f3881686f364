SCHTASKS /Delete /TN saldos_clientes /F
SCHTASKS /Create /TN saldos_clientes /xml "/opt/saldos/tarea.xml"
