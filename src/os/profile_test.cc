int os_placeholder_profile;
