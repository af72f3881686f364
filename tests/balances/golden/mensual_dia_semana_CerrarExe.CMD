taskkill /F /IM saldos_clientes.exe 
