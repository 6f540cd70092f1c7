<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccountCore</name>
    <message>
        <source>drawer_menu_account_connection_status_cleared</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_progress</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_failed</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_refreshing</source>
        <translation>Wird aktualisiert…</translation>
    </message>
    <message>
        <source>manage_account_status_cleared_summary</source>
        <translation>Konto deaktiviert, Sie erhalten keine Anrufe oder Nachrichten.</translation>
    </message>
    <message>
        <source>manage_account_status_connected_summary</source>
        <translation>Sie sind online und erreichbar.</translation>
    </message>
    <message>
        <source>manage_account_status_failed_summary</source>
        <translation>Verbindungsfehler, prüfen Sie Ihre Einstellungen.</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_server_address_failed_error_message</source>
        <translation>Serveradresse kann nicht aus %1 erstellt werden</translation>
    </message>
    <message>
        <source>set_outbound_proxy_uri_failed_error_message</source>
        <translation>Ausgehender Proxy kann nicht aus der Adresse %1 gesetzt werden. Bitte verwenden Sie das Format: sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; ist optional)</translation>
    </message>
    <message>
        <source>set_mwi_server_address_failed_error_message</source>
        <translation>Adresse des Mailbox-Servers kann nicht aus %1 erstellt werden</translation>
    </message>
    <message>
        <source>set_conference_factory_address_failed_error_message</source>
        <translation>Adresse des Unterhaltungsservers kann nicht aus %1 erstellt werden</translation>
    </message>
    <message>
        <source>set_audio_conference_factory_address_failed_error_message</source>
        <translation>Adresse des Besprechungsservers kann nicht aus %1 erstellt werden</translation>
    </message>
    <message>
        <source>set_voicemail_address_failed_error_message</source>
        <translation>Mailbox-Adresse kann nicht aus %1 erstellt werden</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>application_description</source>
        <translation>Ein freies und quelloffenes SIP-Videotelefon.</translation>
    </message>
    <message>
        <source>command_line_arg_order</source>
        <translation>Einen Befehl über die Kommandozeile an die Anwendung senden</translation>
    </message>
    <message>
        <source>command_line_option_show_help</source>
        <translation>Diese Hilfe anzeigen</translation>
    </message>
    <message>
        <source>command_line_option_show_app_version</source>
        <translation>Version der Anwendung anzeigen</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch</source>
        <translation>Die abzurufende tessaron-Konfigurationsdatei angeben. Sie wird mit der aktuellen Konfiguration zusammengeführt.</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch_arg</source>
        <translation>URL, Pfad oder Datei</translation>
    </message>
    <message>
        <source>command_line_option_minimized</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>command_line_option_log_to_stdout</source>
        <translation>Debug-Informationen während der Ausführung auf stdout ausgeben</translation>
    </message>
    <message>
        <source>command_line_option_print_app_logs_only</source>
        <translation>Nur die Protokolle der Anwendung ausgeben</translation>
    </message>
    <message>
        <source>hide_action</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>show_action</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>check_for_update</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>quit_action</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>info_popup_configuration_failed_message</source>
        <translation>Die Fernkonfiguration ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>remote_provisioning_dialog</source>
        <translation>Möchten Sie die Fernkonfiguration von dieser Adresse herunterladen und anwenden?</translation>
    </message>
    <message>
        <source>info_popup_new_version_download_label</source>
        <translation>Jetzt herunterladen!</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_title</source>
        <translation>Neue Version verfügbar!</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_message</source>
        <translation>Eine neue Version von Orvane (%1) ist verfügbar. %2</translation>
    </message>
    <message>
        <source>info_popup_error_checking_update</source>
        <translation>Bei der Suche nach Aktualisierungen ist ein Fehler aufgetreten. Bitte versuchen Sie es später erneut oder wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_title</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_message</source>
        <translation>Ihre Version ist aktuell</translation>
    </message>
    <message>
        <source>configuration_error_detail</source>
        <translation>nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>CoreModel</name>
    <message>
        <source>fetching_config_empty_path_failure_error_message</source>
        <translation>Der Pfad der abzurufenden Konfigurationsdatei konnte nicht ermittelt werden</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>information_popup_connexion_succeed_title</source>
        <translation>Verbindung erfolgreich</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>media_encryption_none</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>media_encryption_srtp</source>
        <translation>SRTP</translation>
    </message>
    <message>
        <source>media_encryption_post_quantum</source>
        <translation>Post-Quanten-ZRTP</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>message_state_idle</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>message_state_in_progress</source>
        <translation>Zustellung läuft</translation>
    </message>
    <message>
        <source>message_state_delivered</source>
        <translation>gesendet</translation>
    </message>
    <message>
        <source>message_state_not_delivered</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>message_state_file_transfer_error</source>
        <translation>Datei kann nicht vom Server abgerufen werden</translation>
    </message>
    <message>
        <source>message_state_file_transfer_done</source>
        <translation>Dateiübertragung erfolgreich abgeschlossen</translation>
    </message>
    <message>
        <source>message_state_delivered_to_user</source>
        <translation>empfangen</translation>
    </message>
    <message>
        <source>message_state_displayed</source>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>message_state_file_transfer__in_progress</source>
        <translation>Dateiübertragung läuft</translation>
    </message>
    <message>
        <source>message_state_pending_delivery</source>
        <translation>Zustellung ausstehend</translation>
    </message>
    <message>
        <source>message_state_file_transfer_cancelling</source>
        <translation>Dateiübertragung abgebrochen</translation>
    </message>
    <message>
        <source>outgoing</source>
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>incoming</source>
        <translation>Eingehend</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Aktiver Sprecher</translation>
    </message>
    <message>
        <source>conference_layout_grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Nur Audio</translation>
    </message>
</context>
<context>
    <name>SettingsMenuItem</name>
    <message>
        <source>setting_tab_accessible_name</source>
        <translation>%1-Einstellungen</translation>
    </message>
</context>
<context>
    <name>ThemeModeSetting</name>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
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
        <translation>Heute</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message numerus="yes">
        <source>number_of_years</source>
        <translation>
            <numerusform>ein Jahr</numerusform>
            <numerusform>%n Jahre</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_month</source>
        <translation>
            <numerusform>ein Monat</numerusform>
            <numerusform>%n Monate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_weeks</source>
        <translation>
            <numerusform>eine Woche</numerusform>
            <numerusform>%n Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_days</source>
        <translation>
            <numerusform>ein Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>duration_tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message numerus="yes">
        <source>duration_number_of_days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nMinute</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nHour</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nDay</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nWeek</source>
        <translation>
            <numerusform>%n Woche</numerusform>
            <numerusform>%n Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nSeconds</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>contact_presence_status_available</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <source>contact_presence_status_busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>contact_presence_status_do_not_disturb</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <source>contact_presence_status_offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>contact_presence_status_away</source>
        <translation>Inaktiv/Abwesend</translation>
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
        <translation>Codec %1 (%2) herunterladen?</translation>
    </message>
    <message>
        <source>codec_install</source>
        <translation>Codec-Installation</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_codec_install_success_text</source>
        <translation>Der Codec wurde erfolgreich installiert.</translation>
    </message>
    <message>
        <source>information_popup_codec_install_error_text</source>
        <translation>Der Codec konnte nicht installiert werden.</translation>
    </message>
    <message>
        <source>information_popup_codec_save_error_text</source>
        <translation>Der Codec konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>information_popup_codec_download_error_text</source>
        <translation>Der Codec konnte nicht heruntergeladen werden.</translation>
    </message>
    <message>
        <source>loading_popup_codec_install_progress</source>
        <translation>Download läuft…</translation>
    </message>
</context>
</TS>
