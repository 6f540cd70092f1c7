<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AccountCore</name>
    <message>
        <source>drawer_menu_account_connection_status_cleared</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_progress</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_refreshing</source>
        <translation>Refreshing…</translation>
    </message>
    <message>
        <source>manage_account_status_cleared_summary</source>
        <translation>Account disabled, you will not receive calls or messages.</translation>
    </message>
    <message>
        <source>manage_account_status_connected_summary</source>
        <translation>You are online and reachable.</translation>
    </message>
    <message>
        <source>manage_account_status_failed_summary</source>
        <translation>Connection error, check your settings.</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_server_address_failed_error_message</source>
        <translation>Unable to set server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_outbound_proxy_uri_failed_error_message</source>
        <translation>Unable to set outbound proxy uri from address %1. Please make sure it matches the following format : sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; is optional)</translation>
    </message>
    <message>
        <source>set_mwi_server_address_failed_error_message</source>
        <translation>Unable to set voicemail server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_conference_factory_address_failed_error_message</source>
        <translation>Unable to set the conversation server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_audio_conference_factory_address_failed_error_message</source>
        <translation>Unable to set the meeting server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_voicemail_address_failed_error_message</source>
        <translation>Unable to set voicemail address, failed creating address from %1</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>application_description</source>
        <translation>A free and open source SIP video-phone.</translation>
    </message>
    <message>
        <source>command_line_arg_order</source>
        <translation>Send an order to the application towards a command line</translation>
    </message>
    <message>
        <source>command_line_option_show_help</source>
        <translation>Show this help</translation>
    </message>
    <message>
        <source>command_line_option_show_app_version</source>
        <translation>Show app version</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch</source>
        <translation>Specify the tessaron configuration file to be fetched. It will be merged with the current configuration.</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch_arg</source>
        <translation>URL, path or file</translation>
    </message>
    <message>
        <source>command_line_option_minimized</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>command_line_option_log_to_stdout</source>
        <translation>Log to stdout some debug information while running</translation>
    </message>
    <message>
        <source>command_line_option_print_app_logs_only</source>
        <translation>Print only logs from the application</translation>
    </message>
    <message>
        <source>hide_action</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>show_action</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>check_for_update</source>
        <translation>Check for update</translation>
    </message>
    <message>
        <source>quit_action</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>info_popup_configuration_failed_message</source>
        <translation>Remote provisioning failed : %1</translation>
    </message>
    <message>
        <source>remote_provisioning_dialog</source>
        <translation>Do you want to download and apply remote provisioning from this address ?</translation>
    </message>
    <message>
        <source>info_popup_new_version_download_label</source>
        <translation>Download it !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_title</source>
        <translation>New version available !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_message</source>
        <translation>A new version of Orvane (%1) is available. %2</translation>
    </message>
    <message>
        <source>info_popup_error_checking_update</source>
        <translation>An error occured while trying to check update. Please try again later or contact support team.</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_title</source>
        <translation>Up to date</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_message</source>
        <translation>Up to date Your version is up to date</translation>
    </message>
    <message>
        <source>configuration_error_detail</source>
        <translation>not reachable</translation>
    </message>
</context>
<context>
    <name>CoreModel</name>
    <message>
        <source>fetching_config_empty_path_failure_error_message</source>
        <translation>Could not get file path for fetching config, return</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>information_popup_connexion_succeed_title</source>
        <translation>Connection succeed</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>media_encryption_none</source>
        <translation>None</translation>
    </message>
    <message>
        <source>media_encryption_srtp</source>
        <translation>SRTP</translation>
    </message>
    <message>
        <source>media_encryption_post_quantum</source>
        <translation>Post quantum ZRTP</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>message_state_idle</source>
        <translation>idle</translation>
    </message>
    <message>
        <source>message_state_in_progress</source>
        <translation>delivery in progress</translation>
    </message>
    <message>
        <source>message_state_delivered</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>message_state_not_delivered</source>
        <translation>error</translation>
    </message>
    <message>
        <source>message_state_file_transfer_error</source>
        <translation>cannot get file from server</translation>
    </message>
    <message>
        <source>message_state_file_transfer_done</source>
        <translation>file transfer has been completed successfully</translation>
    </message>
    <message>
        <source>message_state_delivered_to_user</source>
        <translation>received</translation>
    </message>
    <message>
        <source>message_state_displayed</source>
        <translation>read</translation>
    </message>
    <message>
        <source>message_state_file_transfer__in_progress</source>
        <translation>file transfer in progress</translation>
    </message>
    <message>
        <source>message_state_pending_delivery</source>
        <translation>pending delivery</translation>
    </message>
    <message>
        <source>message_state_file_transfer_cancelling</source>
        <translation>file transfer canceled</translation>
    </message>
    <message>
        <source>outgoing</source>
        <translation>Outgoing</translation>
    </message>
    <message>
        <source>incoming</source>
        <translation>Incoming</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Active speaker</translation>
    </message>
    <message>
        <source>conference_layout_grid</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio only</translation>
    </message>
</context>
<context>
    <name>SettingsMenuItem</name>
    <message>
        <source>setting_tab_accessible_name</source>
        <translation>%1 settings</translation>
    </message>
</context>
<context>
    <name>ThemeModeSetting</name>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message numerus="yes">
        <source>number_of_years</source>
        <translation>
            <numerusform>one year</numerusform>
            <numerusform>%n years</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_month</source>
        <translation>
            <numerusform>one month</numerusform>
            <numerusform>%n months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_weeks</source>
        <translation>
            <numerusform>one week</numerusform>
            <numerusform>%n weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_days</source>
        <translation>
            <numerusform>one day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message>
        <source>duration_tomorrow</source>
        <translation>Tomorrow</translation>
    </message>
    <message numerus="yes">
        <source>duration_number_of_days</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nMinute</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nHour</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nDay</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nWeek</source>
        <translation>
            <numerusform>%n week</numerusform>
            <numerusform>%n weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nSeconds</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message>
        <source>contact_presence_status_available</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>contact_presence_status_busy</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>contact_presence_status_do_not_disturb</source>
        <translation>Do not disturb</translation>
    </message>
    <message>
        <source>contact_presence_status_offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>contact_presence_status_away</source>
        <translation>Idle/Away</translation>
    </message>
    <message>
        <source>call_zrtp_token_verification_possible_characters</source>
        <translation>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</translation>
    </message>
</context>
<context>
    <name>utils</name>
    <message>
        <source>download_codec</source>
        <translation>Download codec %1 (%2) ?</translation>
    </message>
    <message>
        <source>codec_install</source>
        <translation>Codec installation</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_codec_install_success_text</source>
        <translation>The codec has been successfully installed.</translation>
    </message>
    <message>
        <source>information_popup_codec_install_error_text</source>
        <translation>The codec could not be installed.</translation>
    </message>
    <message>
        <source>information_popup_codec_save_error_text</source>
        <translation>The codec could not be saved.</translation>
    </message>
    <message>
        <source>information_popup_codec_download_error_text</source>
        <translation>The codec could not be downloaded.</translation>
    </message>
    <message>
        <source>loading_popup_codec_install_progress</source>
        <translation>Download in progress…</translation>
    </message>
</context>
</TS>
