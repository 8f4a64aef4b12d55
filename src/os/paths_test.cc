int os_placeholder_paths;
