// The sleep sheet's own script: the hours slept between the sleep time and the wake-up time.
// SLEEP.HTM includes it after validations.js.

// Hours from the sleep time forward to the next wake-up time on the page's six time selects, from 0 up
// to (not including) 24, cut after at most three decimals: 11:00 PM to 6:00 AM gives 7, 6:40 AM to
// 6:00 AM gives 23.333, equal times give 0.
function get_total_start_end_hours() {
    var startHour = get24HoursTime(korvel_get('start_hours'), 0, korvel_get('start_amorpm'));
    var endHour = get24HoursTime(korvel_get('end_hours'), 0, korvel_get('end_amorpm'));
    var startMinute = parseInt(korvel_get('start_minutes'), 10) || 0;
    var endMinute = parseInt(korvel_get('end_minutes'), 10) || 0;

    // Whole hours, across midnight when the wake-up hour comes before the sleep hour.
    var hours = endHour >= startHour ? (endHour - startHour) * 60 : (24 - startHour) * 60 + endHour * 60;
    var minutes;
    if (endMinute >= startMinute) {
        minutes = endMinute - startMinute;
    } else if (hours >= 60) {
        minutes = 60 - (startMinute - endMinute);
        hours -= 60;
    } else {
        // The same hour with an earlier wake-up minute: the wake-up is on the next day.
        minutes = 24 * 60 - (startMinute - endMinute);
        hours = 0;
    }
    // In whole thousandths of an hour first, so that the cut never meets a rounding error.
    return Math.floor((hours + minutes) * 1000 / 60) / 1000;
}

// A change of one of the six time selects.
function sleep_time_changed() {
    changes_made();
    korvel_set('totalSleep', get_total_start_end_hours());
}
