int os_placeholder_process;
